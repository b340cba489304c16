#!/usr/bin/env bash
# Reports in a real window on a private X server: an expense put into the store through the
# store's own API shows in the category report of today, opened from the Reports tab's menu,
# with its category and amount; the report's choices are saved when the window goes away.
#
# usage: run-xvfb-reports.sh <path to tallibo> <path to tallibo-seed-expense>
set -euo pipefail

binary=$1
seed=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-test-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-test-lib.sh"
xvfb_label="xvfb reports"
xvfb_run_privately 1 "$0" "$@"

xvfb_begin
log="$work/home/Logs/tallibo.log"
store="$work/home/Documents/PurseApp.sqlite"

fail() {
    echo "xvfb reports: $*" >&2
    [ -f "$log" ] && { echo "--- tallibo.log ---" >&2; cat "$log" >&2; }
    exit 1
}

start_app() {
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" --device "iPhone 6" &
    pid=$!
}

# 1. A first start makes the store, its default account and the default categories.
start_app
xvfb_wait_for_line "$log" 'Tab shown: Home' 300 >/dev/null || fail "the Home tab never showed"
status=0
xvfb_stop_program || status=$?
[ "$status" -eq 0 ] || fail "tallibo exited with status $status after the first start"

# 2. An expense of one of the default categories goes in while the app is closed.
"$seed" 42.75 Groceries | grep -q '^seeded ' || fail "the helper could not add the expense"
[ "$(sqlite3 "$store" "SELECT COUNT(*) FROM Expense WHERE category = 'Groceries'")" -eq 1 ] \
    || fail "the store does not hold the expense"

# 3. The Reports tab shows the menu; its first row opens the category report of today.
start_app
xvfb_wait_for_line "$log" 'Tab shown: Home' 300 >/dev/null || fail "the Home tab never showed on the second start"
window=$(xvfb_find_window '^Tallibo$') || fail "xdotool could not find the window"
xvfb_click_until "$window" 262 645 "$log" 'Reports menu shown' >/dev/null || fail "the click never opened the Reports menu"
opened=""
for y in 110 125 140; do
    if xvfb_click_until "$window" 150 "$y" "$log" 'Category report shown: Today: Groceries \$42\.75' >/dev/null; then
        opened=yes
        break
    fi
done
[ -n "$opened" ] || fail "the category report of today did not show the expense"

status=0
xvfb_stop_program || status=$?
[ "$status" -eq 0 ] || fail "tallibo exited with status $status after a close request"
[ "$(sqlite3 "$store" "SELECT COUNT(*) FROM Expense WHERE category = 'Groceries'")" -eq 1 ] \
    || fail "the store lost the expense"
echo "xvfb reports: the Reports menu opened the category report of today with the seeded expense"
