#!/usr/bin/env bash
# Popups by the keyboard alone in a real window on a private X server (xdotool key and type; no
# click), in one start with a second account, Cash:
# 1. Ctrl+N, "7", Enter; Tab to the form's account, Space opens the account popup, Down chooses
#    Cash and Enter takes it (the form behind stays open); Ctrl+S saves the expense on Cash.
# 2. Ctrl+N, "8", Enter; Escape asks to discard, Enter keeps editing (the button drawn bold);
#    Ctrl+S saves.
# 3. Ctrl+N, "42.50", Enter; Home and Space open the amount popup on 42.50, "45.80" typed over it,
#    Enter keeps it; Enter saves.
# 4. Ctrl+Q quits.
# sqlite3 then reads the rows the keys made.
#
# usage: run-xvfb-popup-keys.sh <path to tallibo> <path to tallibo-seed-transfer>
set -euo pipefail

binary=$1
seed=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb popup keys"
xvfb_run_privately 3 "$0" "$@"

app_begin
app_log_lines=80

count() {
    local lines=0
    if [ -f "$log" ]; then
        lines=$(grep -c -E "$1" "$log" || true)
    fi
    echo "${lines:-0}"
}
press() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --delay 150 "$@" || fail "xdotool could not press $*"
}
wait_for_more() {
    for _ in $(seq 300); do
        [ "$(count "$1")" -gt "$2" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "tallibo ended: $3"
        sleep 0.1
    done
    fail "$3"
}
press_for() {
    local pattern=$1 before
    shift
    before=$(count "$pattern")
    press "$@"
    wait_for_more "$pattern" "$before" "${message:-pressing $* never led to: $pattern}"
}
type_for() {
    local before
    before=$(count "$2")
    app_type "$1" 120
    wait_for_more "$2" "$before" "${message:-typing $1 never led to: $2}"
}
settle() { sleep 1; }
tab_to() {
    local before last
    for _ in $(seq 40); do
        before=$(count 'Focus: ')
        press "${2:-Tab}"
        wait_for_more 'Focus: ' "$before" "Tab moved the focus nowhere (looking for $1)"
        last=$(grep -E 'Focus: ' "$log" | tail -n 1)
        [[ "$last" == *"Focus: $1" ]] && return 0
    done
    fail "Tab never reached $1"
}

# A first start makes the store and Home; the helper adds Cash (with a transfer of 10 to it).
app_first_start
"$seed" 10 Cash | grep -q '^seeded transfer ' || fail "the helper could not add the account Cash"
app_open

# 1. An expense on the second account, picked in the popup by Down and Enter.
message="Ctrl+N never opened a new expense" press_for 'Add screen shown: New Expense' ctrl+n
settle
message="typing opened no amount popup" type_for "7" 'Amount popup opened'
message="Enter never set the amount 7" press_for 'Amount row shows: \$7\.00' Return
settle
tab_to "HeaderView.account"
message="Space on the account opened no popup" press_for 'Account popup opened' space
settle
press Down
message="Enter in the account popup never chose Cash" press_for 'Account chosen: Cash' Return
settle
[ "$(count 'Add screen saved')" -eq 0 ] || fail "Enter in the account popup saved the form behind it"
# The focus is back on the account button, which Enter would press again: Ctrl+S saves.
message="Ctrl+S never saved the expense on Cash" press_for 'Add screen saved: \$7\.00' ctrl+s
settle

# 2. Enter on the discard question keeps the form; Ctrl+S saves it.
message="Ctrl+N never opened a second form" press_for 'Add screen shown: New Expense' ctrl+n
settle
message="typing opened no amount popup" type_for "8" 'Amount popup opened'
message="Enter never set the amount 8" press_for 'Amount row shows: \$8\.00' Return
settle
message="Escape did not ask to discard the typed form" press_for 'Asked to discard the add screen' Escape
settle
press Return
settle
[ "$(count 'Add screen discarded')" -eq 0 ] || fail "Enter on the question discarded the form"
message="Ctrl+S never saved the kept form" press_for 'Add screen saved: \$8\.00' ctrl+s
settle

# 3. An amount typed over the one the popup opened on.
message="Ctrl+N never opened a third form" press_for 'Add screen shown: New Expense' ctrl+n
settle
message="typing opened no amount popup" type_for "42.50" 'Amount popup opened'
message="Enter never set the amount 42.50" press_for 'Amount row shows: \$42\.50' Return
settle
message="Space on the Amount row opened no popup" press_for 'Amount popup opened' Home space
settle
app_type "45.80" 120
message="Enter never kept the amount typed over" press_for 'Amount row shows: \$45\.80' Return
settle
message="Enter never saved the typed-over amount" press_for 'Add screen saved: \$45\.80' Return
settle

# 4. Ctrl+Q closes the store and ends the app.
press ctrl+q
status=0
for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Ctrl+Q did not end the app"
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "tallibo exited with status $status after Ctrl+Q"

rows=$(sqlite3 -separator '|' "$store" "SELECT printf('%.2f', e.amount), a.name FROM Expense e JOIN Account a ON e.account = a.rowid
    WHERE e.category <> 'Account Transfer' ORDER BY CAST(e.amount AS REAL)" | tr '\n' ';')
[ "$rows" = "7.00|Cash;8.00|Home;45.80|Home;" ] || fail "the store holds the expenses [$rows]"
echo "xvfb popup keys: an expense on the account picked by Enter, a form kept by Enter on its question and saved by Ctrl+S, an amount typed over; the store holds every row"
