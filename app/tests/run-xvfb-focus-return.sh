#!/usr/bin/env bash
# shellcheck disable=SC2016 # amounts with their dollar sign in log patterns, not expansions
# Where the keys act after a question, a form, a chooser or a report comes and goes, by the keyboard
# alone in a real window on a private X server (xdotool key and type; no click), on a home with three
# accounts, Home, Savings and Travel (the last two added with a transfer of 10 each):
# 1. Started with --open=BACKUP, the restore question holds the keys: it opens with the ring on
#    its bold button, No, Tab stays on its buttons, and Escape answers No (nothing is restored).
# 2. On the Accounts screen with the ring on Travel's Currency, Ctrl+N, 60, Enter, the account
#    popup takes Travel, Ctrl+S saves: the ring comes back on Travel's Currency (its "Focus: "
#    line), twice; then Enter opens Travel's currency list, Down, Down and Enter choose another
#    currency for Travel, and Home keeps its own. Alt+Left goes back to Home with the ring on its
#    Accounts button.
# 3. In the Reports menu Down four times and Enter open Timeline; a Tab there and Alt+Left come back
#    with the ring on the menu, and Enter opens Timeline again.
# 4. Down and Enter open Email Transactions; Space on its Period opens the period chooser with the
#    ring on its list, and Down and Enter choose This Year.
# 5. Ctrl+N, 60, Enter, Down, Down: Enter opens the Category popup and saves nothing.
# 6. The transfer sheet's From popup opens with the ring on its list; Down, Down and Enter take
#    Savings, and the transfer of 5 is booked.
# 7. Ctrl+Q quits.
# sqlite3 then reads the store: the two expenses on Travel, the currencies, the transfer from
# Savings, and no account restored.
#
# usage: run-xvfb-focus-return.sh <path to tallibo> <path to tallibo-seed-transfer> <path to tallibo-make-backup>
set -euo pipefail

binary=$1
seed=$2
make_backup=$3

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb focus return"
xvfb_run_privately 3 "$0" "$@"

app_begin
app_log_lines=80

# A first start makes the store and Home; the helper adds Savings and Travel; a backup holding the
# account Trip (deleted again) waits to be opened at the next start.
app_first_start
"$seed" 10 Savings | grep -q '^seeded transfer ' || fail "the helper could not add the account Savings"
"$seed" 10 Travel | grep -q '^seeded transfer ' || fail "the helper could not add the account Travel"
backup="$work/Start.tbk"
"$make_backup" "$backup" | grep -q '^backup ' || fail "the helper could not make the backup"

# 1. The question asked at the start holds the keys, and Escape answers No.
app_open "--open=$backup"
app_wait_for_more 'Asked to restore an opened backup' 0 "the opened backup was never asked about"
app_wait_for_more 'Focus: No$' 0 "the question opened without the ring on its bold button, No"
app_settled_after 'Focus: No$'
for _ in 1 2 3; do
    went=$(focus_after Tab)
    [ "$went" = "Yes" ] || [ "$went" = "No" ] || fail "Tab under the question went to $went on the screen beneath"
    app_settled
done
message="Escape did not answer the question No" app_press_for 'Restore declined' Escape
app_settled
[ "$(app_count 'Restore confirmed')" -eq 0 ] || fail "Escape answered Yes"

# 2. A save on Travel brings the ring back to Travel's Currency.
app_tab_to "Accounts"
message="Space on Accounts never showed the accounts" app_press_for 'Accounts screen shown' space
app_settled
app_tab_to "Currency, Travel"
for save in 1 2; do
    message="Ctrl+N never opened a new expense ($save)" app_press_for 'Add screen shown: New Expense' ctrl+n
    app_settled
    message="typing opened no amount popup ($save)" app_type_for "60" 'Amount popup opened'
    message="Enter never set the amount 60 ($save)" app_press_for 'Amount row shows: \$60\.00' Return
    app_settled
    app_tab_to "Account, Home"
    message="Space on the account opened no popup ($save)" app_press_for 'Account popup opened' space
    app_settled
    app_press Down Down
    message="Enter in the account popup never chose Travel ($save)" app_press_for 'Account chosen: Travel' Return
    app_settled
    back=$(app_count 'Focus: Currency, Travel$')
    message="Ctrl+S never saved the expense ($save)" app_press_for 'Add screen saved: \$60\.00' ctrl+s
    app_wait_for_more 'Focus: Currency, Travel$' "$back" "after save $save the ring did not come back on Travel's Currency"
    app_settled
    [ "$(last_focus)" = "Currency, Travel" ] || fail "after save $save the ring is on $(last_focus)"
done
# The keys that changed Home's currency: Enter opens Travel's currency list on its own.
message="Enter on Travel's Currency opened no currency list" app_press_for 'Focus: Currency$' Return
app_settled
back=$(app_count 'Focus: Currency, Travel$')
app_press Down Down Return
app_wait_for_more 'Focus: Currency, Travel$' "$back" "the currency list did not give the ring back to Travel's Currency"
app_settled
# Back from Accounts rings Home's Accounts button, which opened it: a bar button, in the
# navigation bar outside Home's own view, which the bar gave up to the Accounts screen's own.
focus_after alt+Left >/dev/null
app_settled
[ "$(last_focus)" = "Accounts" ] || fail "Alt+Left from Accounts rang $(last_focus), not Home's Accounts button that opened it"

# 3. Back from a report rings the row that opened it.
app_tab_to "Reports"
message="Space on the Reports tab never showed it" app_press_for 'Tab shown: Reports' space
app_settled
app_tab_to "Reports"
app_press Down Down Down Down
message="Enter on the fourth row opened no Timeline" app_press_for 'Report opened: Timeline' Return
app_settled
# Tab takes the ring off the report (to the tab bar): Back still goes back, to the menu's row.
focus_after Tab >/dev/null
app_settled
back=$(app_count 'Focus: Reports$')
app_press alt+Left
app_wait_for_more 'Focus: Reports$' "$back" "Alt+Left left no ring on the Reports menu"
app_settled
message="Enter after the Back opened no Timeline: the menu's keys were on another row" \
    app_press_for 'Report opened: Timeline' Return
app_settled
message="the second Alt+Left did not go back" app_press_for 'Reports menu shown' alt+Left
app_settled
[ "$(last_focus)" = "Reports" ] || fail "after the second Back the ring is on $(last_focus)"

# 4. The period chooser is a list that opens on This Month; Down and Enter choose This Year.
message="Down and Enter opened no Email Transactions" app_press_for 'Report opened: Email Transactions' Down Return
app_settled
app_tab_to "Period, This Month"
message="Space on Period opened no chooser with its ring on the list" app_press_for 'Focus: Select Period$' space
app_settled
message="Down and Enter in the chooser never chose This Year" app_press_for 'Export period chosen: This Year' Down Return
app_settled
app_press Escape
app_settled

# 5. Enter after Down, Down on a new expense opens the Category popup and saves nothing; the form is
#    then discarded.
enter_after_down_opens_category() {
    local saved
    saved=$(app_count 'Add screen saved')
    message="Ctrl+N never opened a new expense" app_press_for 'Add screen shown: New Expense' ctrl+n
    app_settled
    message="typing opened no amount popup" app_type_for "60" 'Amount popup opened'
    message="Enter never set the amount 60" app_press_for 'Amount row shows: \$60\.00' Return
    app_settled
    app_press Down Down
    app_settled
    message="Enter after Down, Down opened no Category popup" app_press_for 'Category popup opened' Return
    app_settled
    [ "$(app_count 'Add screen saved')" -eq "$saved" ] || fail "Enter after Down, Down saved the form"
    app_press Escape
    app_settled
    message="Escape did not ask to discard the typed form" app_press_for 'Asked to discard the add screen' Escape
    app_settled
    app_tab_to "Discard"
    message="Space on Discard did not discard" app_press_for 'Add screen discarded' space
    app_settled
}
# 6. The transfer sheet's From popup opens with the ring on its list, and Enter books the row ringed.
transfer_from_popup_books_the_ringed_row() {
    app_open_transfer_sheet
    app_tab_to "Account Transfer"
    ringed=$(app_count 'Focus: Select Account$')
    message="Space on From opened no popup" app_press_for 'Transfer row opened: From' Down space
    app_wait_for_more 'Focus: Select Account$' "$ringed" "the From popup opened without the ring on its list"
    app_settled
    # From is empty: the first Down rings Home, the second Savings.
    app_press Down Down
    message="Enter in the From popup did not take the ringed Savings" \
        app_press_for 'Transfer sheet shows: From \[Savings\]' Return
    app_settled
    message="Space on To opened no popup" app_press_for 'Transfer row opened: To' Down space
    app_settled
    message="Enter in the To popup gave the sheet no To" app_press_for 'Transfer sheet shows: From \[Savings\] To \[[^]]' Down Return
    app_settled
    message="Space on Amount opened no keypad" app_press_for 'Transfer row opened: Amount' Down space
    app_settled
    message="typing never reached the keypad" app_type_for "5.00" 'Amount \[\$5\.00\]'
    app_press Return
    app_settled
    message="the sheet's Ctrl+S never booked the transfer" app_press_for 'Account transfer booked' ctrl+s
    app_settled
}

enter_after_down_opens_category
transfer_from_popup_books_the_ringed_row

# 7. Ctrl+Q closes the store and ends the app.
app_press ctrl+q
app_wait_for_exit "Ctrl+Q"

expenses=$(sqlite3 -separator '|' "$store" "SELECT printf('%.2f', e.amount), a.name FROM Expense e
    JOIN Account a ON e.account = a.rowid WHERE e.category <> 'Account Transfer' ORDER BY e.rowid" | tr '\n' ';')
[ "$expenses" = "60.00|Travel;60.00|Travel;" ] || fail "the store holds the expenses [$expenses]"
currencies=$(sqlite3 -separator '|' "$store" "SELECT name, currencyCode FROM Account ORDER BY name" | tr '\n' ';')
home=$(sqlite3 "$store" "SELECT currencyCode FROM Account WHERE name = 'Home'")
travel=$(sqlite3 "$store" "SELECT currencyCode FROM Account WHERE name = 'Travel'")
savings=$(sqlite3 "$store" "SELECT currencyCode FROM Account WHERE name = 'Savings'")
[ "$home" = "$savings" ] || fail "the keys changed Home's currency [$currencies]"
[ "$travel" != "$home" ] || fail "the keys did not change Travel's currency [$currencies]"
from=$(sqlite3 "$store" "SELECT a.name FROM Expense e JOIN Account a ON e.account = a.rowid
    WHERE e.category = 'Account Transfer' AND e.amount = 5")
[ "$from" = "Savings" ] || fail "the transfer of 5 was booked from [$from], not from the ringed Savings"
[ "$(sqlite3 "$store" "SELECT COUNT(*) FROM Account WHERE name = 'Trip'")" -eq 0 ] \
    || fail "Escape on the question restored the backup"
echo "xvfb focus return: the start's question held the keys and Escape answered No, the ring came back on Travel's Currency after each save, Back rang Home's Accounts button and the report's row, the period chooser took This Year by Down; the store holds the rows"
