#!/usr/bin/env bash
# An expense put into the store through the store's own API shows in History under today with
# the right total, in a real window on a private X server; deleting it there (with the
# confirmation) removes it from the store.
#
# usage: run-xvfb-history.sh <path to tallibo> <path to tallibo-seed-expense>
set -euo pipefail

binary=$1
seed=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb history"
xvfb_run_privately 1 "$0" "$@"

app_begin

# 1. A first start makes the store and its default account.
app_first_start

# 2. The expense goes in while the app is closed.
"$seed" 12.50 Food | grep -q '^seeded ' || fail "the helper could not add the expense"
[ "$(sqlite3 "$store" 'SELECT COUNT(*) FROM Expense')" -eq 1 ] || fail "the store does not hold the expense"

# 3. History, on the day kind, lists it under today with its total.
app_open
app_click_until 75 645 'Tab shown: History' "the click never opened History"
xvfb_wait_for_line "$log" '^.*History shown: ' 600 >/dev/null || fail "History never showed a period"
# The caption of the period opens the kinds; Day is the first row of the popup.
app_click_until 187 88 'History kinds shown' "the period button did nothing"
today=$(date +'%b %-d, %Y')
app_click_until 187 242 "History shown: $today: income \\\$0\\.00 \\(0 items\\), expense \\\$12\\.50 \\(1 item\\), rows 1" \
    "History did not show the expense under today ($today)"

# 4. The search field is in sight between the totals and the rows: a click there takes the keys,
# Cancel at its right empties it, and Ctrl+F reaches it again.
app_click_until 150 227 'History search editing' "a click on the search field never reached it"
app_type "Fo" 100
xvfb_wait_for_line "$log" 'History search "Fo": rows 1' 600 >/dev/null || fail "the search for Fo did not find the row"
# The period was shown before the search: only a line after Cancel tells that it came back.
period="History shown: $today: .*rows 1"
shown=$(app_count "$period")
app_click_until 345 227 'History search cancelled' "Cancel never ended the search"
app_wait_for_more "$period" "$shown" "the period did not come back after Cancel"
searches=$(grep -c 'History search editing' "$log")
xdotool key --window "$window" ctrl+f
for _ in $(seq 150); do
    [ "$(grep -c 'History search editing' "$log")" -gt "$searches" ] && break
    sleep 0.1
done
[ "$(grep -c 'History search editing' "$log")" -gt "$searches" ] || fail "Ctrl+F did not reach the search field"
app_type "x" 100
xvfb_wait_for_line "$log" 'History search "x": rows 0' 600 >/dev/null || fail "after Cancel and Ctrl+F the field did not start empty"
app_click_until 345 227 'History search cancelled' "Cancel never ended the second search"
app_settled_after 'History search cancelled'

# 5. The row's delete button asks first; Ok deletes it.
app_click_until 341 318 'Asked: Do you want to delete the transaction' "the delete button did not ask for confirmation"
app_settled_after 'Asked: Do you want to delete the transaction'
app_click_until 255 372 "History shown: $today: income \\\$0\\.00 \\(0 items\\), expense \\\$0\\.00 \\(0 items\\), rows 0" \
    "Ok did not delete the row"

app_stop "after a close request"
[ "$(sqlite3 "$store" 'SELECT COUNT(*) FROM Expense')" -eq 0 ] || fail "the store still holds the deleted expense"
echo "xvfb history: the seeded expense showed under today with its total and was deleted through History"
