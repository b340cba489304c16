#!/usr/bin/env bash
# Starts the app with the account pager on the Home tab in a real window on a private X server,
# clicks the pager's account-list button, the Accounts screen's "Add Account" button, types a
# name, clicks Done, and checks with sqlite3 that the store holds the new account, last in the
# user's order, with its opening-balance row.
#
# usage: run-xvfb-accounts.sh <path to tallibo-accounts-flow>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-test-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-test-lib.sh"
xvfb_label="xvfb accounts"
xvfb_run_privately 1 "$0" "$@"

xvfb_begin
log="$work/home/Logs/tallibo.log"
store="$work/home/Documents/PurseApp.sqlite"

fail() {
    echo "xvfb accounts: $*" >&2
    [ -f "$log" ] && { echo "--- tallibo.log ---" >&2; cat "$log" >&2; }
    exit 1
}

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" --device "iPhone 6" &
pid=$!

xvfb_wait_for_line "$log" 'Account pager shown' 300 >/dev/null || fail "the account pager never showed"
window=$(xvfb_find_window '^Tallibo$') || fail "xdotool could not find the window"

# Points are given in the app's 375 x 667 points; the window may be scaled to fit the screen.
eval "$(xdotool getwindowgeometry --shell "$window")"
at() { echo "$(($1 * WIDTH / 375)) $(($2 * HEIGHT / 667))"; }

# The pager's account-list button at the right of the bar, the Accounts screen's round "Add
# Account" button above the tab bar, and the popup's Done at the top right of its panel.
read -r x y <<<"$(at 340 42)"
xvfb_click_until "$window" "$x" "$y" "$log" 'Accounts screen shown' >/dev/null \
    || fail "the account-list button never opened the Accounts screen"
read -r x y <<<"$(at 187 568)"
xvfb_click_until "$window" "$x" "$y" "$log" 'Add account popup shown' >/dev/null \
    || fail "the Add Account button never opened the popup"
sleep 1
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool type --delay 50 "Travel" || fail "xdotool could not type the name"
sleep 0.5
read -r x y <<<"$(at 330 222)"
xvfb_click_until "$window" "$x" "$y" "$log" 'Account added' >/dev/null || fail "Done never added the account"

status=0
xvfb_stop_program || status=$?
[ "$status" -eq 0 ] || fail "the app exited with status $status after a close request"

accounts=$(sqlite3 "$store" "SELECT name || ':' || isDefault FROM Account ORDER BY name")
[ "$accounts" = "$(printf 'Home:1\nTravel:0')" ] || fail "the store holds the accounts [$accounts]"
last=$(sqlite3 "$store" "SELECT name FROM AccountOrderRecord ORDER BY \"index\" DESC LIMIT 1")
[ "$last" = "Travel" ] || fail "the last account of the order is [$last]"
opening=$(sqlite3 "$store" "SELECT i.category || ':' || i.isOpeningBalance FROM Income i JOIN Account a ON i.account = a.rowid WHERE a.name = 'Travel'" 2>&1) \
    || fail "the opening balance could not be read: $opening"
echo "xvfb accounts: the pager opened the Accounts screen and a new account Travel reached the store ($opening)"
