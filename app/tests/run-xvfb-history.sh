#!/usr/bin/env bash
# An expense put into the store through the store's own API shows in History under today with
# the right total, in a real window on a private X server; deleting it there (with the
# confirmation) removes it from the store.
#
# usage: run-xvfb-history.sh <path to tallibo> <path to tallibo-seed-expense>
set -euo pipefail

binary=$1
seed=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-test-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-test-lib.sh"
xvfb_label="xvfb history"
xvfb_run_privately 1 "$0" "$@"

xvfb_begin
log="$work/home/Logs/tallibo.log"
store="$work/home/Documents/PurseApp.sqlite"

fail() {
    echo "xvfb history: $*" >&2
    [ -f "$log" ] && { echo "--- tallibo.log ---" >&2; cat "$log" >&2; }
    exit 1
}

start_app() {
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" --device "iPhone 6" &
    pid=$!
}

# 1. A first start makes the store and its default account.
start_app
xvfb_wait_for_line "$log" 'Tab shown: Home' 300 >/dev/null || fail "the Home tab never showed"
status=0
xvfb_stop_program || status=$?
[ "$status" -eq 0 ] || fail "tallibo exited with status $status after the first start"

# 2. The expense goes in while the app is closed.
"$seed" 12.50 Food | grep -q '^seeded ' || fail "the helper could not add the expense"
[ "$(sqlite3 "$store" 'SELECT COUNT(*) FROM Expense')" -eq 1 ] || fail "the store does not hold the expense"

# 3. History, on the day kind, lists it under today with its total.
start_app
xvfb_wait_for_line "$log" 'Tab shown: Home' 300 >/dev/null || fail "the Home tab never showed on the second start"
window=$(xvfb_find_window '^Tallibo$') || fail "xdotool could not find the window"
xvfb_click_until "$window" 75 645 "$log" 'Tab shown: History' >/dev/null || fail "the click never opened History"
xvfb_wait_for_line "$log" '^.*History shown: ' 100 >/dev/null || fail "History never showed a period"
# The caption of the period opens the kinds; Day is the first row of the popup.
xvfb_click_until "$window" 187 88 "$log" 'History kinds shown' >/dev/null || fail "the period button did nothing"
today=$(date +'%b %-d, %Y')
xvfb_click_until "$window" 187 242 "$log" "History shown: $today: income \\\$0\\.00 \\(0 items\\), expense \\\$12\\.50 \\(1 items\\), rows 1" \
    >/dev/null || fail "History did not show the expense under today ($today)"

# 4. The row's delete button asks first; Ok deletes it.
xvfb_click_until "$window" 341 318 "$log" 'Asked: Do you want to delete the transaction' >/dev/null \
    || fail "the delete button did not ask for confirmation"
sleep 0.5
xvfb_click_until "$window" 255 372 "$log" "History shown: $today: income \\\$0\\.00 \\(0 items\\), expense \\\$0\\.00 \\(0 items\\), rows 0" \
    >/dev/null || fail "Ok did not delete the row"

status=0
xvfb_stop_program || status=$?
[ "$status" -eq 0 ] || fail "tallibo exited with status $status after a close request"
[ "$(sqlite3 "$store" 'SELECT COUNT(*) FROM Expense')" -eq 0 ] || fail "the store still holds the deleted expense"
echo "xvfb history: the seeded expense showed under today with its total and was deleted through History"
