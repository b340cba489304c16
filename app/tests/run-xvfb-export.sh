#!/usr/bin/env bash
# The e-mail export in a real window: Settings, Utilities, Email Transactions, Send, and Send in
# the composer. The message (kept in the outbox, as it has no recipient) carries "Tallibo.csv",
# whose rows read back (with Python's csv module) as the expenses the store holds.
#
# usage: run-xvfb-export.sh <path to tallibo> <path to tallibo-seed-expense>
set -euo pipefail

binary=$1
seed=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-test-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-test-lib.sh"
xvfb_label="xvfb export"
xvfb_run_privately 1 "$0" "$@"

xvfb_begin
log="$work/home/Logs/tallibo.log"
store="$work/home/Documents/PurseApp.sqlite"
outbox="$work/home/Outbox"

fail() {
    echo "xvfb export: $*" >&2
    [ -f "$log" ] && { echo "--- tallibo.log ---" >&2; cat "$log" >&2; }
    exit 1
}

# Clicks (x, y) of the window until the app logs a line matching $3.
click_until() {
    xvfb_click_until "$window" "$1" "$2" "$log" "$3" >/dev/null || fail "clicking ($1, $2) never led to: $3"
}

# Clicks (x, y) of the window once and lets the push or animation that follows run to its end.
click() {
    xdotool mousemove --sync --window "$window" "$1" "$2" click 1
    sleep 1
}

# A mail command, so that the app offers the composer; a message without recipients stays in the
# outbox.
cat >"$work/sendmail" <<SCRIPT
#!/bin/sh
cat > /dev/null
SCRIPT
chmod 700 "$work/sendmail"

start_app() {
    TALLIBO_SENDMAIL_COMMAND="$work/sendmail" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        "$binary" --device "iPhone 6" &
    pid=$!
}

stop_app() {
    local status=0
    xvfb_stop_program || status=$?
    [ "$status" -eq 0 ] || fail "tallibo exited with status $status"
}

# 1. A first start makes the store; two expenses go in while the app is closed.
start_app
xvfb_wait_for_line "$log" 'Tab shown: Home' 300 >/dev/null || fail "the Home tab never showed"
stop_app
"$seed" 12.50 Food | grep -q '^seeded ' || fail "the helper could not add the first expense"
"$seed" 7.25 'Fuel, car' | grep -q '^seeded ' || fail "the helper could not add the second expense"

# 2. Settings, Utilities, Email Transactions, Send; then Send in the composer.
start_app
xvfb_wait_for_line "$log" 'Tab shown: Home' 300 >/dev/null || fail "the Home tab never showed again"
window=$(xvfb_find_window '^Tallibo$') || fail "xdotool could not find the window"
click_until 337 645 'Tab shown: Settings'
click 187 260 # Utilities
click 187 410 # Email Transactions
click_until 187 445 'Transaction type All' # Send
sleep 1
click_until 345 42 'Mail: the message was saved in the outbox' # Send in the composer
stop_app

# 3. The message carries the export; its rows are the store's expenses.
sent=$(find "$outbox" -name '*.eml' | head -n 1)
[ -n "$sent" ] && [ -s "$sent" ] || fail "no message in the outbox"
expected=$(sqlite3 -separator '|' "$store" "SELECT category, amount FROM Expense" | LC_ALL=C sort)
attached=$(python3 - "$sent" <<'PY'
import csv, email, email.policy, io, sys
message = email.message_from_binary_file(open(sys.argv[1], "rb"), policy=email.policy.default)
parts = [p for p in message.iter_attachments() if p.get_filename() == "Tallibo.csv"]
assert len(parts) == 1 and parts[0].get_content_type() == "text/csv", "no Tallibo.csv attachment"
rows, inside = [], False
for record in csv.reader(io.StringIO(parts[0].get_payload(decode=True).decode("utf-8"), newline="")):
    if record and record[0] == "Category":
        inside = True
    elif record and record[0] == "Duration" and inside:
        inside = False
    elif inside:
        rows.append(record[0] + "|" + record[2])
print("\n".join(sorted(rows)))
PY
) || fail "the message could not be read"
[ "$attached" = "$expected" ] || fail "the attachment's rows ($attached) are not the store's ($expected)"
grep -q 'Fuel, car' <<<"$attached" || fail "the attachment lost the category with a comma"
echo "xvfb export: the Tallibo.csv of the composed message holds the store's expenses"
