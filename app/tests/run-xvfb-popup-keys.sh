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
#    Enter keeps it; Enter saves.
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
# Presses Tab (or the key $2) until the focus reaches the stop named exactly $1, at most 40 times.
tab_to() {
    local before last
    for _ in $(seq 40); do
        before=$(count 'Focus: ')
        press "${2:-Tab}"
        wait_for_more 'Focus: ' "$before" "Tab moved the focus nowhere (looking for $1)"
        last=$(grep -E 'Focus: ' "$log" | tail -n 1)
        [ "${last##*Focus: }" = "$1" ] && return 0
    done
    fail "Tab never reached $1"
}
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
message="Ctrl+N never opened a new expense" press_for 'Add screen shown: New Expense' ctrl+n
settle
message="typing opened no amount popup" type_for "7" 'Amount popup opened'
message="Enter never set the amount 7" press_for 'Amount row shows: \$7\.00' Return
settle
tab_to "Account, Home"
message="Space on the account opened no popup" press_for 'Account popup opened' space
settle
press Up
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

# 4. A transfer of 2.50 from Cash (which holds 3.00) to Home on a date three days back, with a
#    comment, from Settings → Utilities → Account Transfer.
tab_to "Settings"
message="Space on the Settings tab never showed it" press_for 'Tab shown: Settings' space
settle
tab_to "Settings"
press Down Down Down Return
# Utilities is pushed (it logs nothing): its list is looked for once the slide has ended.
app_settle
tab_to "Utilities"
message="Enter on Account Transfer never opened the transfer sheet" press_for 'Transfer sheet shows: ' Down Return
settle
opened=$(sheet_date)
tab_to "Account Transfer"
message="Space on From opened no popup" press_for 'Transfer row opened: From' Down space
settle
press Down
message="Enter in the account popup never chose Cash" press_for 'Transfer sheet shows: From \[Cash\] To \[\]' Return
settle
message="Space on To opened no popup" press_for 'Transfer row opened: To' Down space
settle
press Down Down
message="Enter in the account popup never chose Home" press_for 'Transfer sheet shows: From \[Cash\] To \[Home\]' Return
settle
message="Space on Amount opened no keypad" press_for 'Transfer row opened: Amount' Down space
settle
# The keypad gives the sheet each key's amount; Enter puts it away.
message="typing never reached the keypad" type_for "2.50" 'Amount \[\$2\.50\]'
press Return
settle
message="Space on Date opened no popup" press_for 'Transfer row opened: Date' Down space
settle
press Up Up Up
message="Enter in the date popup never gave the sheet its date" press_for 'Transfer sheet shows: ' Return
settle
[ "$(count 'Account transfer booked')" -eq 0 ] || fail "Enter in the date popup booked the transfer"
chosen=$(sheet_date)
[ "$chosen" = "$(date -d "$opened -3 days" +%F)" ] || fail "Up three times stepped the date from $opened to $chosen"
message="Space on Comments asked for none" press_for 'Asked: Comments' End space
settle
app_type "rent share" 80
message="Enter in the comment never saved it" press_for 'Comments \[rent share\]' Return
settle
[ "$(count 'Account transfer booked')" -eq 0 ] || fail "Enter in the comment booked the transfer"
# The list is back on Comments, which Enter would open again: Ctrl+S books.
message="the sheet's Ctrl+S never booked the transfer" press_for 'Account transfer booked' ctrl+s
settle

# 5. The 8.00 of step 2 edited to 9.25 in History and saved by Ctrl+S.
edited=$(sqlite3 -cmd '.timeout 30000' "$store" "SELECT _id FROM Expense WHERE CAST(amount AS REAL) = 8")
[ -n "$edited" ] || fail "the store holds no expense of 8.00 to edit"
message="Ctrl+F never opened History's search" press_for 'History search editing' ctrl+f
settle
tab_to "Transactions"
message="Enter on the second row opened no editor" press_for 'Edit popup shown: Edit Expense' Down Down Return
settle
tab_to "Edit Expense"
message="Space on the Amount row opened no popup" press_for 'Amount popup opened' Down space
settle
app_type "9.25" 120
message="Enter never kept the amount typed over" press_for 'Amount row shows: \$9\.25' Return
settle
message="Ctrl+S never saved the edit" press_for 'Edit popup saved: Edit Expense' ctrl+s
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
