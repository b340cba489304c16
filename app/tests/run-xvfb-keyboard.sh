#!/usr/bin/env bash
# The app in a real window on a private X server, driven by the keyboard alone (xdotool key and
# type; no click after the start), in one start:
# 1. Ctrl+N, "12.50" typed (the amount popup opens with it), Enter; Home, Down and Space open the
#    Category row, "Insur" typed goes to the category search and Enter picks the one match; End
#    and Space open the note, typed, and Ctrl+Enter keeps it; Enter saves the expense.
# 2. Ctrl+N, "3", Enter; Home, Down, Down and Space open the date picker, Down, Down and Page Down
#    step it (two days and a month on), Enter keeps it; Enter saves.
# 3. Ctrl+N, "7", Enter; Escape asks to discard, Escape keeps editing, Escape asks again and Enter
#    keeps editing too (it presses the button drawn bold); asked once more, Tab to Discard and
#    Space discards.
# 4. Tab to Home's account switcher, Space opens the account sheet, Escape closes it.
# 5. Tab to Home's Accounts button, Space; Tab to Add Account, Space; "Wallet" typed into the name,
#    Tab to the opening balance, "1200" typed, Enter saves the account.
# 6. Ctrl+Q quits with status 0.
# sqlite3 then reads every row the keys made, and none of the discarded form.
#
# usage: run-xvfb-keyboard.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb keyboard"
xvfb_run_privately 3 "$0" "$@"

app_begin
app_log_lines=80

# How many lines of the log match $1 (0 before the log exists).
count() {
    local lines=0
    if [ -f "$log" ]; then
        lines=$(grep -c -E "$1" "$log" || true)
    fi
    echo "${lines:-0}"
}
# Presses the keys $@ (xdotool names) one after another, with the window focused.
press() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --delay 150 "$@" || fail "xdotool could not press $*"
}
# Waits up to thirty seconds for one more line matching $1 than the count $2; fails with $3.
wait_for_more() {
    for _ in $(seq 300); do
        [ "$(count "$1")" -gt "$2" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "tallibo ended: $3"
        sleep 0.1
    done
    fail "$3"
}
# Presses the keys $2... and waits for one more line matching $1; fails with $message, when set.
press_for() {
    local pattern=$1 before
    shift
    before=$(count "$pattern")
    press "$@"
    wait_for_more "$pattern" "$before" "${message:-pressing $* never led to: $pattern}"
}
# Types $1 and waits for one more line matching $2.
type_for() {
    local before
    before=$(count "$2")
    app_type "$1" 120
    wait_for_more "$2" "$before" "${message:-typing $1 never led to: $2}"
}
# A popup or screen that opened or closed has finished its animation before the next key looks
# at what is on screen.
settle() { sleep 1; }
# Presses Tab (or the key $2, Shift+Tab say) until the focus reaches the control named $1, at most
# 40 times.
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

app_open

# 1. A new expense with its category and note, saved by Enter.
message="Ctrl+N never opened a new expense" press_for 'Add screen shown: New Expense' ctrl+n
settle
message="typing opened no amount popup" type_for "12.50" 'Amount popup opened'
message="Enter never set the amount 12.50" press_for 'Amount row shows: \$12\.50' Return
settle
message="Space on the Category row opened nothing" press_for 'Category popup opened' Home Down space
settle
message="typing never reached the category search" type_for "Insur" 'Category search: Insur$'
message="Enter never picked the one category found" press_for 'Category chosen: Insurance' Return
settle
message="Space on the last row opened no note" press_for 'Comments popup opened' End space
settle
app_type "lunch with Ann" 80
# Ctrl+Enter in the note saves the form, the note with it.
message="Ctrl+Enter in the note never saved the form" press_for 'Add screen saved: \$12\.50' ctrl+Return
settle

# 2. A date picker stepped by the arrows.
message="Ctrl+N never opened a second form" press_for 'Add screen shown: New Expense' ctrl+n
settle
message="typing opened no amount popup" type_for "3" 'Amount popup opened'
message="Enter never set the amount 3" press_for 'Amount row shows: \$3\.00' Return
settle
message="Space on the Date row opened nothing" press_for 'Date popup opened' Home Down Down space
settle
press Down Down Next
message="Enter never kept the stepped date" press_for 'Date row shows: ' Return
settle
message="Enter never saved the dated form" press_for 'Add screen saved: \$3\.00' Return
settle

# 3. Escape out of a typed form through its question: Escape and Enter keep editing, Discard
#    discards.
message="Ctrl+N never opened a third form" press_for 'Add screen shown: New Expense' ctrl+n
settle
message="typing opened no amount popup" type_for "7" 'Amount popup opened'
message="Enter never set the amount 7" press_for 'Amount row shows: \$7\.00' Return
settle
message="Escape did not ask to discard the typed form" press_for 'Asked to discard the add screen' Escape
settle
press Escape
settle
[ "$(count 'Add screen discarded')" -eq 0 ] || fail "Escape on the question discarded the form"
message="Escape did not ask again after Keep Editing" press_for 'Asked to discard the add screen' Escape
settle
# Enter presses the button drawn bold, Keep Editing; Discard is pressed by its own key.
press Return
settle
[ "$(count 'Add screen discarded')" -eq 0 ] || fail "Enter on the question discarded the form"
message="Escape did not ask once more after Enter kept editing" press_for 'Asked to discard the add screen' Escape
settle
tab_to "Discard"
message="Space on Discard did not discard" press_for 'Add screen discarded' space
settle

# 4. The account sheet, closed by Escape.
tab_to "Select Account"
message="Space never opened the account sheet" press_for 'Account sheet shown' space
settle
message="Escape never closed the account sheet" press_for 'Account sheet closed' Escape
settle

# 5. Add Account by Tab and Enter.
tab_to "Accounts" shift+Tab
message="Space never opened the Accounts screen" press_for 'Accounts screen shown' space
settle
tab_to "Add Account"
message="Space never opened Add Account" press_for 'Add account popup shown' space
settle
app_type "Wallet" 80
tab_to "Opening Balance"
app_type "1200" 120
message="Enter never saved the account" press_for 'Account added' Return
settle

# 6. Ctrl+Q closes the store and ends the app.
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

expenses=$(sqlite3 -separator '|' "$store" "SELECT printf('%.2f', amount), category, comments FROM Expense ORDER BY CAST(amount AS REAL)")
[ "$(sqlite3 "$store" "SELECT COUNT(*) FROM Expense")" -eq 2 ] || fail "the store holds the expenses [$expenses]"
[ "$(echo "$expenses" | sed -n 2p)" = "12.50|Insurance|lunch with Ann" ] || fail "the store holds the expenses [$expenses]"
[ "$(echo "$expenses" | sed -n 1p | cut -d'|' -f1)" = "3.00" ] || fail "the store holds the expenses [$expenses]"
# The dated expense lies two days and a month after the first (one month is 28 to 31 days).
days=$(sqlite3 "$store" "SELECT CAST(ROUND(((SELECT date FROM Expense WHERE CAST(amount AS REAL) = 3) - (SELECT date FROM Expense WHERE CAST(amount AS REAL) = 12.5)) / 86400.0) AS INTEGER)")
[ "$days" -ge 30 ] && [ "$days" -le 33 ] || fail "the stepped date lies $days days after the first expense's"
wallet=$(sqlite3 "$store" "SELECT i.amount FROM Income i JOIN Account a ON i.account = a.rowid WHERE a.name = 'Wallet' AND i.isOpeningBalance = 1")
[ "$wallet" = "1200" ] || fail "the account Wallet holds the opening balance [$wallet]"
echo "xvfb keyboard: an expense with category and note, a stepped date, a discarded form, the account sheet, Add Account and Ctrl+Q, by keys alone; the store holds every row"
