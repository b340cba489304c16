#!/usr/bin/env bash
# Starts tallibo on an empty home folder in a real window on a private X server, opens the add
# screen from the Add tab, types 12.50 into the amount popup on the keyboard, chooses a category
# found by the picker's search, then makes a new category in the picker (which is chosen), picks
# "Monthly" in the repeat popup with the mouse, clicks Done, and checks with sqlite3 after the app
# has closed that the store holds today's expense of 12.50 in the new category with a monthly
# template.
#
# usage: run-xvfb-add-flow.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb add flow"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_open LANG=en_US.UTF-8

# The Add tab is the middle one of five, in the bar at the bottom.
app_click_until 187 645 'Add screen shown' "the Add tab never opened the add screen"
app_settled_after 'Add screen shown' # the screen slides in

# The Amount row, first row of the form under the header card; the keys go to the calculator.
app_click_until 187 209 'Amount popup opened' "the Amount row never opened the popup"
app_settled_after 'Amount popup opened' # the popup springs open
app_type "12.50"
xdotool key Return
xvfb_wait_for_line "$log" 'Amount row shows: ' 600 >/dev/null || fail "the amount popup never reported an amount"
app_settled_after 'Amount row shows: ' # the popup closes

# The Category row, second of the form. In the picker, a search for "Coffee" leaves one cell at
# the grid's top left, and a click there chooses it.
app_click_until 187 259 'Category popup opened' "the Category row never opened the picker"
app_settled_after 'Category popup opened' # the popup springs open
for attempt in 1 2 3; do
    app_click 187 126
    app_type "Coffee"
    xvfb_wait_for_line "$log" 'Category search: Coffee$' 200 >/dev/null && break
    [ "$attempt" -lt 3 ] || fail "the picker's search field never took the keys"
done
app_settled_after 'Category search: Coffee$'
app_click_until 70 215 'Category chosen: Coffee' "a click on the found category never chose it"
app_settled_after 'Category chosen: Coffee' # the picker closes after a choice

# The picker again: its floating "New Category" button makes a category, which is chosen at once.
# The grid opens scrolled to Coffee, so the button is folded to the round "+" at the grid's bottom
# right, 40 wide with its centre at x 309 (left of it lie the grid's cells).
app_click_until 187 259 'Category popup opened' "the Category row never opened the picker again"
app_settled_after 'Category popup opened'
app_click_until 309 544 'New category popup opened' "the New Category button never opened its popup"
app_settled_after 'New category popup opened'
app_type "Bike repair"
xdotool key Return
xvfb_wait_for_line "$log" 'Category chosen: Bike repair' 600 >/dev/null || fail "the new category was not chosen"
app_settled_after 'Category chosen: Bike repair'
# The picker's close button at the top right of its panel.
app_click_until 330 72 'Category popup closed' "the picker's close button never closed it"
app_settled_after 'Category popup closed'

# The Recurring row, fourth of the form; in the repeat popup each click on the row below the
# chosen one moves the choice down one: five clicks from "None" to "Monthly"; Enter is Done.
app_click_until 187 359 'Repeat popup opened' "the Recurring row never opened the repeat popup"
app_settled_after 'Repeat popup opened'
# (A move to where the pointer already is never ends with --sync: one move, then five clicks.)
read -r x y <<<"$(app_at 187 420)"
xdotool mousemove --sync --window "$window" "$x" "$y"
xdotool click --repeat 5 --delay 400 1
xdotool key Return
xvfb_wait_for_line "$log" 'Repeat type chosen: Monthly' 600 >/dev/null || fail "the repeat popup never chose Monthly"
app_settled_after 'Repeat type chosen: Monthly'

# Done in the bottom bar.
app_click_until 187 625 'Save Expense: True' "Done never saved the expense"

app_stop "after a close request"

category=$(sqlite3 "$store" "SELECT e.category || '|' || c.category FROM Expense e JOIN ExpenseCategory c ON c.name = e.category ORDER BY e.date LIMIT 1")
[ "$category" = "Bike repair|Others" ] || fail "the expense's category and its group are [$category]"
templates=$(sqlite3 "$store" "SELECT recurringType || ':' || printf('%.2f', CAST(amount AS REAL)) FROM RecurringTransactions")
[ "$templates" = "Monthly:12.50" ] || fail "the store holds the templates [$templates]"
first=$(sqlite3 "$store" "SELECT printf('%.2f', CAST(amount AS REAL)) FROM Expense ORDER BY date LIMIT 1")
[ "$first" = "12.50" ] || fail "the first expense is [$first]"
echo "xvfb add flow: the add screen stored an expense of 12.50 in a new category ($category) with a monthly template ($templates)"
