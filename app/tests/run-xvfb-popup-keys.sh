#!/usr/bin/env bash
# shellcheck disable=SC2016 # amounts with their dollar sign in log patterns, not expansions
# Popups by the keyboard alone in a real window on a private X server (xdotool key and type; no
# click), in one start with a second account, Cash:
# 1. Ctrl+N, "7", Enter; Tab to the form's account, Space opens the account popup on the ticked
#    Home, Up chooses Cash and Enter takes it (the form behind stays open); Ctrl+S saves the
#    expense on Cash.
# 2. Ctrl+N, "8", Enter; Escape asks to discard, Enter keeps editing (the button drawn bold);
#    Ctrl+S saves.
# 3. Ctrl+N, "42.50", Enter; Home and Space open the amount popup on 42.50, "45.80" typed over it,
#    Enter keeps it; the ring is back on the Amount row, which Enter would open again, and Ctrl+S
#    saves.
# 4. An account transfer on a past date with a comment: Tab to the Settings tab, Space; Tab to its
#    list, Down to Utilities, Enter; Tab to its list, Down and Enter open Account Transfer. On the
#    sheet's list, Down and Space open a row, the list keeping its row while a popup shows: From
#    takes Cash (Down, Enter in its popup), To takes Home (Down, Down, Enter), "2.50" typed into
#    the Amount keypad and Enter; Space on Date, Up
#    three times steps the wheel three days back and Enter keeps the date without booking; End
#    and Space open Comments, "rent share" typed and Enter saves it; the sheet's Ctrl+S books.
# 5. An edit saved by Ctrl+S: Ctrl+F opens History's search, Tab to its list, Down twice chooses
#    the 8.00 of step 2 and Enter opens its editor; Tab to the editor's list, Down and Space open
#    the amount popup, "9.25" typed over the 8 and Enter keeps it; the list is back on Amount,
#    which Enter would open again, and Ctrl+S saves the edit.
# 6. Ctrl+Q quits.
# sqlite3 then reads the rows the keys made: the expenses (the edited one in its own row, no
# copy) and both sides of the transfer with its amount, comment and chosen date.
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

# The date (YYYY-MM-DD) that the transfer sheet's latest trace shows in its Date row.
sheet_date() {
    local shown
    shown=$(grep -E 'Transfer sheet shows: ' "$log" | tail -n 1 | sed -n 's/.* Date \[\([^]]*\)\].*/\1/p')
    date -d "$shown" +%F 2>/dev/null || fail "the transfer sheet shows no date it can be read by ($shown)"
}

# A first start makes the store and Home; the helper adds Cash (with a transfer of 10 to it).
app_first_start
"$seed" 10 Cash | grep -q '^seeded transfer ' || fail "the helper could not add the account Cash"
app_open

# 1. An expense on the other account, picked in the popup by Up and Enter: the popup opens on
#    the ticked Home, after Cash by name.
message="Ctrl+N never opened a new expense" app_press_for 'Add screen shown: New Expense' ctrl+n
app_settled
message="typing opened no amount popup" app_type_for "7" 'Amount popup opened'
message="Enter never set the amount 7" app_press_for 'Amount row shows: \$7\.00' Return
app_settled
app_tab_to "Account, Home"
message="Space on the account opened no popup" app_press_for 'Account popup opened' space
app_settled
app_press Up
message="Enter in the account popup never chose Cash" app_press_for 'Account chosen: Cash' Return
app_settled
[ "$(app_count 'Add screen saved')" -eq 0 ] || fail "Enter in the account popup saved the form behind it"
# The focus is back on the account button, which Enter would press again: Ctrl+S saves.
message="Ctrl+S never saved the expense on Cash" app_press_for 'Add screen saved: \$7\.00' ctrl+s
app_settled

# 2. Enter on the discard question keeps the form; Ctrl+S saves it.
message="Ctrl+N never opened a second form" app_press_for 'Add screen shown: New Expense' ctrl+n
app_settled
message="typing opened no amount popup" app_type_for "8" 'Amount popup opened'
message="Enter never set the amount 8" app_press_for 'Amount row shows: \$8\.00' Return
app_settled
message="Escape did not ask to discard the typed form" app_press_for 'Asked to discard the add screen' Escape
app_settled
app_press Return
app_settled
[ "$(app_count 'Add screen discarded')" -eq 0 ] || fail "Enter on the question discarded the form"
message="Ctrl+S never saved the kept form" app_press_for 'Add screen saved: \$8\.00' ctrl+s
app_settled

# 3. An amount typed over the one the popup opened on.
message="Ctrl+N never opened a third form" app_press_for 'Add screen shown: New Expense' ctrl+n
app_settled
message="typing opened no amount popup" app_type_for "42.50" 'Amount popup opened'
message="Enter never set the amount 42.50" app_press_for 'Amount row shows: \$42\.50' Return
app_settled
message="Space on the Amount row opened no popup" app_press_for 'Amount popup opened' Home space
app_settled
app_type "45.80" 120
message="Enter never kept the amount typed over" app_press_for 'Amount row shows: \$45\.80' Return
app_settled
message="Ctrl+S never saved the typed-over amount" app_press_for 'Add screen saved: \$45\.80' ctrl+s
app_settled

# 4. A transfer of 2.50 from Cash (which holds 3.00) to Home on a date three days back, with a
#    comment, from Settings → Utilities → Account Transfer.
app_open_transfer_sheet
opened=$(sheet_date)
app_fill_transfer_sheet 2.50
message="Space on Date opened no popup" app_press_for 'Transfer row opened: Date' Down space
app_settled
app_press Up Up Up
message="Enter in the date popup never gave the sheet its date" app_press_for 'Transfer sheet shows: ' Return
app_settled
[ "$(app_count 'Account transfer booked')" -eq 0 ] || fail "Enter in the date popup booked the transfer"
chosen=$(sheet_date)
[ "$chosen" = "$(date -d "$opened -3 days" +%F)" ] || fail "Up three times stepped the date from $opened to $chosen"
message="Space on Comments asked for none" app_press_for 'Asked: Comments' End space
app_settled
app_type "rent share" 80
message="Enter in the comment never saved it" app_press_for 'Comments \[rent share\]' Return
app_settled
[ "$(app_count 'Account transfer booked')" -eq 0 ] || fail "Enter in the comment booked the transfer"
# The list is back on Comments, which Enter would open again: Ctrl+S books.
message="the sheet's Ctrl+S never booked the transfer" app_press_for 'Account transfer booked' ctrl+s
app_settled

# 5. The 8.00 of step 2 edited to 9.25 in History and saved by Ctrl+S.
edited=$(sqlite3 -cmd '.timeout 30000' "$store" "SELECT _id FROM Expense WHERE CAST(amount AS REAL) = 8")
[ -n "$edited" ] || fail "the store holds no expense of 8.00 to edit"
message="Ctrl+F never opened History's search" app_press_for 'History search editing' ctrl+f
app_settled
# The list rings its first row; Down steps to the second.
app_tab_to "Transactions"
message="Enter on the second row opened no editor" app_press_for 'Edit popup shown: Edit Expense' Down Return
app_settled
app_tab_to "Edit Expense"
message="Space on the Amount row opened no popup" app_press_for 'Amount popup opened' space
app_settled
app_type "9.25" 120
message="Enter never kept the amount typed over" app_press_for 'Amount row shows: \$9\.25' Return
app_settled
message="Ctrl+S never saved the edit" app_press_for 'Edit popup saved: Edit Expense' ctrl+s
app_settled

# 6. Ctrl+Q closes the store and ends the app.
app_press ctrl+q
app_wait_for_exit "Ctrl+Q"

rows=$(sqlite3 -separator '|' "$store" "SELECT printf('%.2f', e.amount), a.name FROM Expense e JOIN Account a ON e.account = a.rowid
    WHERE e.category <> 'Account Transfer' ORDER BY CAST(e.amount AS REAL)" | tr '\n' ';')
[ "$rows" = "7.00|Cash;9.25|Home;45.80|Home;" ] || fail "the store holds the expenses [$rows]"
[ "$(sqlite3 "$store" "SELECT printf('%.2f', amount) FROM Expense WHERE _id = $edited")" = "9.25" ] \
    || fail "the edit was not saved in the row it opened"
# Both sides of the transfer: Cash's expense and Home's income, on the date chosen, not today.
[ "$chosen" != "$(date +%F)" ] || fail "the chosen date is today"
legs=$(sqlite3 -separator '|' "$store" "SELECT 'expense', a.name, printf('%.2f', t.amount), t.comments, date(t.date, 'unixepoch', 'localtime')
        FROM Expense t JOIN Account a ON t.account = a.rowid WHERE t.category = 'Account Transfer' AND CAST(t.amount AS REAL) <> 10
    UNION ALL SELECT 'income', a.name, printf('%.2f', t.amount), t.comments, date(t.date, 'unixepoch', 'localtime')
        FROM Income t JOIN Account a ON t.account = a.rowid WHERE t.category = 'Account Transfer' AND CAST(t.amount AS REAL) <> 10" | tr '\n' ';')
[ "$legs" = "expense|Cash|2.50|rent share|$chosen;income|Home|2.50|rent share|$chosen;" ] \
    || fail "the transfer was booked as [$legs], not on $chosen"
echo "xvfb popup keys: an expense on the account picked by Enter, a form kept by Enter on its question and saved by Ctrl+S, an amount typed over, a transfer on a chosen past day with a comment, an edit saved by Ctrl+S; the store holds every row"
