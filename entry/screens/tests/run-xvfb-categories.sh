#!/usr/bin/env bash
# Starts tallibo on an empty home folder in a real window on a private X server, opens Settings
# and its Categories row, clicks "New Category", types a name on the keyboard, presses Enter, quits,
# and checks with sqlite3 that the store holds the new expense category in the group "Others".
#
# usage: run-xvfb-categories.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb categories"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_open LANG=en_US.UTF-8

# Settings is the last of the five tabs across the 375-point window, in the bar at the bottom.
app_click_until 337 645 'Tab shown: Settings' "the Settings tab never opened"
app_settled_after 'Tab shown: Settings'
# "Categories" is the last row of the menu's second group.
app_click_until 187 410 'Categories screen shown' "the Categories row never opened the screen"
app_settled_after 'Categories screen shown' # the screen slides in
# The floating "New Category" button sits at the grid's bottom right, above the tab bar.
app_click_until 262 560 'New category popup opened' "the add button never opened the popup"
app_settled_after 'New category popup opened' # the popup springs open

app_type "Bike repair"
xdotool key Return
xvfb_wait_for_line "$log" 'Expense category added to Others: Bike repair' 600 >/dev/null || fail "the popup never stored the category"

app_stop "after a close request"

row=$(sqlite3 "$store" "SELECT category || '|' || iconIdx FROM ExpenseCategory WHERE name = 'Bike repair'") || fail "sqlite3 could not read the store"
[ "$row" = "Others|1" ] || fail "the store holds the wrong row for the new category: '$row'"
echo "xvfb categories: Settings > Categories > New Category stored 'Bike repair' in Others ($row)"
