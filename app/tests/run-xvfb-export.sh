#!/usr/bin/env bash
# The e-mail export in a real window, as a default install has it (no mail command, no desktop
# mail program): Settings, Utilities, Email Transactions, Send, and Send in the composer. The
# message is kept in the outbox as one .eml file that Python's email package reads, and its
# "Tallibo.csv" reads back (with Python's csv module) as the expenses the store holds.
#
# usage: run-xvfb-export.sh <path to tallibo> <path to tallibo-seed-expense>
set -euo pipefail

binary=$1
seed=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb export"
xvfb_run_privately 1 "$0" "$@"

app_begin
outbox="$work/home/Outbox"

# No mail command, and a PATH in which no xdg-email can be found, whatever this machine has.
unset TALLIBO_SENDMAIL_COMMAND
mkdir -p "$work/no-programs"
mail_command=PATH="$work/no-programs"

# 1. A first start makes the store; two expenses go in while the app is closed.
app_start "$mail_command"
app_wait_for_home
app_stop
"$seed" 12.50 Food | grep -q '^seeded ' || fail "the helper could not add the first expense"
"$seed" 7.25 'Fuel, car' | grep -q '^seeded ' || fail "the helper could not add the second expense"

# 2. Settings, Utilities, Email Transactions, Send; then Send in the composer.
app_open "$mail_command"
app_click_until 337 645 'Tab shown: Settings'
app_click 187 260 # Utilities
app_click 187 410 # Email Transactions
app_click_until 187 445 'Transaction type All' # Send
app_settled_after 'Transaction type All'
app_click_until 345 42 'Mail: the message was saved in the outbox' # Send in the composer
app_stop

# 3. The message carries the export; its rows are the store's expenses.
[ "$(find "$outbox" -name '*.eml' | wc -l)" -eq 1 ] || fail "not one message in the outbox"
sent=$(find "$outbox" -name '*.eml' | head -n 1)
[ -s "$sent" ] || fail "the message in the outbox is empty"
grep -q "Mail: the message was saved in the outbox as $(basename "$sent")" "$log" \
    || fail "the app did not name the file it kept"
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
