#!/usr/bin/env bash
# Starts tallibo on an empty home folder in a real window on a private X server, opens Settings
# and its Categories row, clicks "New Category", types a name on the keyboard, presses Enter, quits,
# and checks with sqlite3 that the store holds the new expense category in the group "Others".
#
# usage: run-xvfb-categories.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-test-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-test-lib.sh"
xvfb_label="xvfb categories"
xvfb_run_privately 1 "$0" "$@"

xvfb_begin
log="$work/home/Logs/tallibo.log"
store="$work/home/Documents/PurseApp.sqlite"

fail() {
    echo "xvfb categories: $*" >&2
    [ -f "$log" ] && { echo "--- tallibo.log ---" >&2; cat "$log" >&2; }
    exit 1
}

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 "$binary" --device "iPhone 6" &
pid=$!

xvfb_wait_for_line "$log" 'Tab shown: Home' 300 >/dev/null || fail "the Home tab never showed"
window=$(xvfb_find_window '^Tallibo$') || fail "xdotool could not find the window"

# Settings is the last of the five tabs across the 375-point window, in the bar at the bottom.
xvfb_click_until "$window" 337 645 "$log" 'Tab shown: Settings' >/dev/null || fail "the Settings tab never opened"
sleep 1
# "Categories" is the last row of the menu's second group.
xvfb_click_until "$window" 187 410 "$log" 'Categories screen shown' >/dev/null || fail "the Categories row never opened the screen"
sleep 1 # the screen slides in
# The floating "New Category" button sits at the grid's bottom right, above the tab bar.
xvfb_click_until "$window" 262 560 "$log" 'New category popup opened' >/dev/null || fail "the add button never opened the popup"
sleep 1 # the popup springs open

# Keys go to the window under the pointer (the private server runs no window manager).
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool type --delay 100 "Bike repair"
xdotool key Return
xvfb_wait_for_line "$log" 'Expense category added to Others: Bike repair' 50 >/dev/null || fail "the popup never stored the category"

status=0
xvfb_stop_program || status=$?
[ "$status" -eq 0 ] || fail "tallibo exited with status $status after a close request"

row=$(sqlite3 "$store" "SELECT category || '|' || iconIdx FROM ExpenseCategory WHERE name = 'Bike repair'") || fail "sqlite3 could not read the store"
[ "$row" = "Others|1" ] || fail "the store holds the wrong row for the new category: '$row'"
echo "xvfb categories: Settings > Categories > New Category stored 'Bike repair' in Others ($row)"
