#!/usr/bin/env bash
# The app in a real window on a private X server, driven by the keyboard alone (xdotool key and
# type; no click after the start), in one start:
# 1. Ctrl+N, "12.50" typed (the amount popup opens with it), Enter; Home, Down and Space open the
#    Category row, "Insur" typed goes to the category search and Enter picks the one match; End
#    and Space open the note, typed, and Ctrl+Enter keeps it; Enter saves the expense.
# 2. Ctrl+N, "3", Enter; Home, Down, Down and Space open the date picker, Down, Down and Page Down
#    step it (two days and a month on), Enter keeps it; the ring is back on the Date row, where
#    Enter would open the picker again, and Ctrl+S saves.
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

app_open

# 1. A new expense with its category and note, saved by Enter.
message="Ctrl+N never opened a new expense" app_press_for 'Add screen shown: New Expense' ctrl+n
app_settled
message="typing opened no amount popup" app_type_for "12.50" 'Amount popup opened'
message="Enter never set the amount 12.50" app_press_for 'Amount row shows: \$12\.50' Return
app_settled
message="Space on the Category row opened nothing" app_press_for 'Category popup opened' Home Down space
app_settled
message="typing never reached the category search" app_type_for "Insur" 'Category search: Insur$'
message="Enter never picked the one category found" app_press_for 'Category chosen: Insurance' Return
app_settled
message="Space on the last row opened no note" app_press_for 'Comments popup opened' End space
app_settled
app_type "lunch with Ann" 80
# Ctrl+Enter in the note saves the form, the note with it.
message="Ctrl+Enter in the note never saved the form" app_press_for 'Add screen saved: \$12\.50' ctrl+Return
app_settled

# 2. A date picker stepped by the arrows.
message="Ctrl+N never opened a second form" app_press_for 'Add screen shown: New Expense' ctrl+n
app_settled
message="typing opened no amount popup" app_type_for "3" 'Amount popup opened'
message="Enter never set the amount 3" app_press_for 'Amount row shows: \$3\.00' Return
app_settled
message="Space on the Date row opened nothing" app_press_for 'Date popup opened' Home Down Down space
app_settled
app_press Down Down Next
message="Enter never kept the stepped date" app_press_for 'Date row shows: ' Return
app_settled
message="Ctrl+S never saved the dated form" app_press_for 'Add screen saved: \$3\.00' ctrl+s
app_settled

# 3. Escape out of a typed form through its question: Escape and Enter keep editing, Discard
#    discards.
message="Ctrl+N never opened a third form" app_press_for 'Add screen shown: New Expense' ctrl+n
app_settled
message="typing opened no amount popup" app_type_for "7" 'Amount popup opened'
message="Enter never set the amount 7" app_press_for 'Amount row shows: \$7\.00' Return
app_settled
message="Escape did not ask to discard the typed form" app_press_for 'Asked to discard the add screen' Escape
app_settled
app_press Escape
app_settled
[ "$(app_count 'Add screen discarded')" -eq 0 ] || fail "Escape on the question discarded the form"
message="Escape did not ask again after Keep Editing" app_press_for 'Asked to discard the add screen' Escape
app_settled
# Enter presses the button drawn bold, Keep Editing; Discard is pressed by its own key.
app_press Return
app_settled
[ "$(app_count 'Add screen discarded')" -eq 0 ] || fail "Enter on the question discarded the form"
message="Escape did not ask once more after Enter kept editing" app_press_for 'Asked to discard the add screen' Escape
app_settled
app_tab_to "Discard"
message="Space on Discard did not discard" app_press_for 'Add screen discarded' space
app_settled

# 4. The account sheet, closed by Escape.
app_tab_to "Select Account"
message="Space never opened the account sheet" app_press_for 'Account sheet shown' space
app_settled
message="Escape never closed the account sheet" app_press_for 'Account sheet closed' Escape
app_settled

# 5. Add Account by Tab and Enter.
app_tab_to "Accounts" shift+Tab
message="Space never opened the Accounts screen" app_press_for 'Accounts screen shown' space
app_settled
app_tab_to "Add Account"
message="Space never opened Add Account" app_press_for 'Add account popup shown' space
app_settled
app_type "Wallet" 80
app_tab_to "Opening Balance"
app_type "1200" 120
message="Enter never saved the account" app_press_for 'Account added' Return
app_settled

# 6. Ctrl+Q closes the store and ends the app.
app_press ctrl+q
app_wait_for_exit "Ctrl+Q"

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
