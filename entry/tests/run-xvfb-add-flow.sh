#!/usr/bin/env bash
# Starts tallibo on an empty home folder in a real window on a private X server, opens the add
# screen from the Add tab, types 12.50 into the amount popup on the keyboard, picks "Monthly" in
# the repeat popup with the mouse, clicks Done, and checks with sqlite3 after the app has closed
# that the store holds today's expense of 12.50 with a monthly template.
#
# usage: run-xvfb-add-flow.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-test-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-test-lib.sh"
xvfb_label="xvfb add flow"
xvfb_run_privately 1 "$0" "$@"

xvfb_begin
log="$work/home/Logs/tallibo.log"
store="$work/home/Documents/PurseApp.sqlite"

fail() {
    echo "xvfb add flow: $*" >&2
    [ -f "$log" ] && { echo "--- tallibo.log ---" >&2; cat "$log" >&2; }
    exit 1
}

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 "$binary" --device "iPhone 6" &
pid=$!

xvfb_wait_for_line "$log" 'Tab shown: Home' 300 >/dev/null || fail "the Home tab never showed"
window=$(xvfb_find_window '^Tallibo$') || fail "xdotool could not find the window"
# Points are given in the app's 375 x 667 points; the window may be scaled to fit the screen.
eval "$(xdotool getwindowgeometry --shell "$window")"
at() { echo "$(($1 * WIDTH / 375)) $(($2 * HEIGHT / 667))"; }

# The Add tab is the middle one of five, in the bar at the bottom.
read -r x y <<<"$(at 187 645)"
xvfb_click_until "$window" "$x" "$y" "$log" 'Add screen shown' >/dev/null || fail "the Add tab never opened the add screen"
sleep 1 # the screen slides in

# The Amount row, first row of the form under the header card; the keys go to the calculator.
read -r x y <<<"$(at 187 209)"
xvfb_click_until "$window" "$x" "$y" "$log" 'Amount popup opened' >/dev/null || fail "the Amount row never opened the popup"
sleep 1 # the popup springs open
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool type --delay 100 "12.50"
xdotool key Return
xvfb_wait_for_line "$log" 'Amount row shows: ' 50 >/dev/null || fail "the amount popup never reported an amount"
sleep 1 # the popup closes

# The Recurring row, fourth of the form; in the repeat popup each click on the row below the
# chosen one moves the choice down one: five clicks from "None" to "Monthly"; Enter is Done.
read -r x y <<<"$(at 187 359)"
xvfb_click_until "$window" "$x" "$y" "$log" 'Repeat popup opened' >/dev/null || fail "the Recurring row never opened the repeat popup"
sleep 1
# (A move to where the pointer already is never ends with --sync: one move, then five clicks.)
read -r x y <<<"$(at 187 420)"
xdotool mousemove --sync --window "$window" "$x" "$y"
xdotool click --repeat 5 --delay 400 1
xdotool key Return
xvfb_wait_for_line "$log" 'Repeat type chosen: Monthly' 50 >/dev/null || fail "the repeat popup never chose Monthly"
sleep 1

# Done in the bottom bar.
read -r x y <<<"$(at 187 625)"
xvfb_click_until "$window" "$x" "$y" "$log" 'Save Expense: True' >/dev/null || fail "Done never saved the expense"

status=0
xvfb_stop_program || status=$?
[ "$status" -eq 0 ] || fail "tallibo exited with status $status after a close request"

templates=$(sqlite3 "$store" "SELECT recurringType || ':' || printf('%.2f', CAST(amount AS REAL)) FROM RecurringTransactions")
[ "$templates" = "Monthly:12.50" ] || fail "the store holds the templates [$templates]"
first=$(sqlite3 "$store" "SELECT printf('%.2f', CAST(amount AS REAL)) FROM Expense ORDER BY date LIMIT 1")
[ "$first" = "12.50" ] || fail "the first expense is [$first]"
echo "xvfb add flow: the add screen stored an expense of 12.50 with a monthly template ($templates)"
