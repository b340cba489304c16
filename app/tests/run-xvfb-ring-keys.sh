#!/usr/bin/env bash
# shellcheck disable=SC2016 # amounts with their dollar sign in log patterns, not expansions
# The keys act where the ring is, by the keyboard alone in a real window on a private X server
# (xdotool key and type; no click), one case a run:
#
# phone:  on a home with the accounts Home and Savings (Savings added with a transfer of 10):
#         1. The transfer sheet, from Savings: Amount typed as 7 on its keypad, then Tab: the
#            keypad goes and the amount stays; a 5 typed with the ring off the list changes no amount. Down steps
#            the list to Notification; its menu opens on the current choice, Down and Enter take
#            the next one, and Ctrl+S books the transfer with its reminder.
#         2. Ctrl+N, 42 typed into the amount popup, and one Ctrl+S with the popup still open
#            saves the expense of 42.
#         3. Home's Currency: yuan typed into the chooser's search, Down rings the Chinese Yuan's
#            row (its "Focus: " line), and Enter takes it.
#         sqlite3 then reads the transfer of 7 with a reminder, the one expense of 42, and
#         Home's CNY.
# tablet: 1. Tab to the side menu rings the current screen's row: Enter there opens Accounts
#            again, Down steps to History (its "Focus: " line), Down twice more and Enter open
#            Reports.
#         2. Reports opens with the ring in its pane; Shift+Tab puts it on the top-right button,
#            where Down moves nothing of the side menu;
#            back on the menu by Tab, Enter opens Reports again, not the row below it.
#
# history: phone History with seven expenses, more than its list shows at once: Tab meets the
#         Delete of every row, the list scrolling each into view, and Enter on the last one met
#         and the question's Ok delete that row: sqlite3 reads the six others.
#
# usage: run-xvfb-ring-keys.sh <path to tallibo> <path to tallibo-seed-transfer>
#        <path to tallibo-seed-expense> <phone|tablet|history>
set -euo pipefail

binary=$1
seed=$2
seed_expense=$3
case=$4

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb ring keys ($case)"
xvfb_run_privately 3 "$0" "$@"

app_begin
app_log_lines=80

# Presses Down until the ring is on the list row whose name starts with $1 ("Focus: List › Row"),
# at most ten times.
down_to_row() {
    local went
    for _ in $(seq 10); do
        went=$(focus_after Down)
        [[ "$went" == *" › $1"* ]] && return 0
    done
    fail "Down never reached the row $1 (last: $went)"
}

phone() {
    app_first_start
    "$seed" 10 Savings | grep -q '^seeded transfer ' || fail "the helper could not add the account Savings"
    app_open

    # 1. The transfer sheet.
    app_open_transfer_sheet
    # The sheet's list rings its first row, From; the From popup rings its first account, Home.
    app_tab_to "Account Transfer"
    message="Space on From opened no popup" app_press_for 'Transfer row opened: From' space
    app_settled
    app_press Down
    message="Enter in the From popup did not take Savings" app_press_for 'Transfer sheet shows: From \[Savings\]' Return
    app_settled
    message="Space on To opened no popup" app_press_for 'Transfer row opened: To' Down space
    app_settled
    message="Enter in the To popup gave the sheet no To" \
        app_press_for 'Transfer sheet shows: From \[Savings\] To \[[^]]' Return
    app_settled
    message="Space on Amount opened no keypad" app_press_for 'Transfer row opened: Amount' Down space
    app_settled
    message="typing never reached the keypad" app_type_for "7" 'Amount \[\$7\.00\]'
    app_settled
    message="Tab off the typed Amount left its keypad up" app_press_for 'Transfer keypad closed' Tab
    app_settled
    left=$(last_focus)
    [[ "$left" != *"Account Transfer" ]] || fail "Tab from the Amount row stayed in the list ($left)"
    # Typed with the ring on $left: no amount takes it (the menu's line below shows the amount).
    app_type "5"
    app_tab_to "Account Transfer"
    down_to_row "Notification"
    message="Space on Notification opened no menu" app_press_for 'Transfer row opened: Notification' space
    app_settled
    message="Down and Enter in the Notification menu chose no reminder" \
        app_press_for 'Transfer sheet shows: .*Notification \[5 minutes before\]' Down Return
    app_settled
    shown=$(grep -E 'Transfer sheet shows: ' "$log" | tail -n 1)
    [[ "$shown" == *'Amount [$7.00]'* ]] || fail "the amount left by Tab changed: $shown"
    message="Ctrl+S never booked the transfer" app_press_for 'Account transfer booked' ctrl+s
    app_settled

    # 2. One Ctrl+S with the amount popup open.
    message="Ctrl+N never opened a new expense" app_press_for 'Add screen shown: New Expense' ctrl+n
    app_settled
    message="typing opened no amount popup" app_type_for "42" 'Amount popup opened'
    app_settled
    message="one Ctrl+S with the amount popup open saved nothing" app_press_for 'Add screen saved: \$42\.00' ctrl+s
    app_settled

    # 3. The currency chooser's search hands the ring to its result on Down.
    app_tab_to "Home"
    message="Space on the Home tab never showed it" app_press_for 'Tab shown: Home' space
    app_settled
    app_tab_to "Accounts"
    message="Space on Accounts never showed the accounts" app_press_for 'Accounts screen shown' space
    app_settled
    app_tab_to "Currency, Home"
    message="Enter on Home's Currency opened no currency list" app_press_for 'Focus: Currency › ' Return
    app_settled
    app_type "yuan"
    message="Down from the search rang no result" app_press_for 'Focus: Currency › Chinese Yuan' Down
    app_settled
    message="Enter on the ringed result chose no currency" \
        app_press_for 'Currency chosen for the account "Home": CNY' Return
    app_settled

    app_press ctrl+q
    app_wait_for_exit "Ctrl+Q"

    transfer=$(sqlite3 -separator '|' "$store" "SELECT printf('%.2f', amount), COALESCE(notification, '') FROM Expense
        WHERE category = 'Account Transfer' AND amount = 7 AND account = (SELECT rowid FROM Account WHERE name = 'Savings')")
    [ -n "$transfer" ] || fail "no transfer of 7 from Savings is stored"
    reminder=${transfer#*|}
    [ -n "$reminder" ] && [ "$reminder" != None ] || fail "the transfer was stored without its reminder [$transfer]"
    expenses=$(sqlite3 "$store" "SELECT printf('%.2f', amount) FROM Expense WHERE category <> 'Account Transfer'" | tr '\n' ' ')
    [ "$expenses" = "42.00 " ] || fail "the store holds the expenses [$expenses], not one of 42"
    currency=$(sqlite3 "$store" "SELECT currencyCode FROM Account WHERE name = 'Home'")
    [ "$currency" = CNY ] || fail "Home's currency is [$currency], not CNY"
    echo "xvfb ring keys (phone): Tab ended the typing and kept 7, the menu took a reminder by Down, one Ctrl+S saved from the amount popup, Down rang the yuan"
}

tablet() {
    app_layout=tablet
    app_start
    app_wait_for_line_of_start 'Fire DataSync' "the tablet never settled after its start"
    app_find_window
    app_settled_after 'Fire DataSync'

    # 1. The side menu.
    app_tab_to "Menu"
    message="Enter on the menu opened nothing" app_press_for 'Side menu opened: Accounts' Return
    app_settled
    app_tab_to "Menu"
    message="Down on the menu rang no row" app_press_for 'Focus: Menu › History$' Down
    app_press Down
    message="Down, Down and Enter on the menu opened no Reports" app_press_for 'Side menu opened: Reports' Down Return
    app_settled

    # 2. Down on the content's button stays in the content. Enter on the menu's Reports put the
    #    ring in the pane it opened, on its list; Shift+Tab goes back to its top-right button.
    [[ "$(last_focus)" != Menu* ]] || fail "the screen the menu opened took no ring (it stayed on $(last_focus))"
    dots=$(focus_after shift+Tab)
    [[ "$dots" != Menu* ]] || fail "Shift+Tab from the pane's list left the pane ($dots)"
    app_settled
    before=$(app_count 'Side menu opened: ')
    moved=$(app_count 'Focus: Menu( › |$)')
    # The pane's list takes the arrow (its "Focus: " line); the menu's ring stays where it was.
    went=$(focus_after Down)
    app_settled
    [ "$(app_count 'Focus: Menu( › |$)')" -eq "$moved" ] || fail "Down on $dots moved the side menu's ring (to $went)"
    app_tab_to "Menu" shift+Tab
    message="Enter on the menu after the Down opened nothing" app_press_for 'Side menu opened: ' Return
    app_settled
    opened=$(grep -E 'Side menu opened: ' "$log" | tail -n 1)
    [ "${opened##*Side menu opened: }" = Reports ] || fail "after Down on $dots the menu opened ${opened##*: }, not Reports"
    [ "$(app_count 'Side menu opened: ')" -eq $((before + 1)) ] || fail "the Down opened a screen of the menu"
    app_press ctrl+q
    app_wait_for_exit "Ctrl+Q"
    echo "xvfb ring keys (tablet): the menu rang the current screen's row and told its arrows, Down on $dots left the menu alone"
}

history() {
    app_first_start
    for amount in 1.10 2.20 3.30 4.40 5.50 6.60 7.70; do
        "$seed_expense" "$amount" Food | grep -q '^seeded ' || fail "the helper could not add the expense of $amount"
    done
    app_open
    app_show_history_tab
    app_wait_for_history_rows 7 seven
    local deletes=()
    app_deletes_by_tab 40
    [ "${#deletes[@]}" -eq 7 ] || fail "Tab met the Delete of ${#deletes[@]} rows, not 7: ${deletes[*]}"
    [ "$(printf '%s\n' "${deletes[@]}" | sort -u | wc -l)" -eq 7 ] || fail "Tab met a row's Delete twice: ${deletes[*]}"
    last="${deletes[6]}"
    app_tab_to "$last" shift+Tab
    app_ask_delete "Enter on $last asked nothing"
    app_tab_to "Ok"
    message="Space on the question's Ok deleted nothing" app_press_for 'History shown: .*rows 6' space
    app_settled
    app_press ctrl+q
    app_wait_for_exit "Ctrl+Q"
    deleted=$(echo "$last" | grep -oE '[0-9]+\.[0-9]{2}')
    left=$(app_stored_amounts)
    [ "$(sqlite3 "$store" 'SELECT COUNT(*) FROM Expense')" -eq 6 ] || fail "the store holds [$left], not six rows"
    case " $left" in
    *" $deleted "*) fail "the last row's Delete ($last) deleted another row [$left]" ;;
    esac
    echo "xvfb ring keys (history): Tab met the Delete of all seven rows, and the last one deleted its row"
}

case "$case" in
phone) phone ;;
history) history ;;
tablet) tablet ;;
*) fail "unknown case $case" ;;
esac
