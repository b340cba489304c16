#!/usr/bin/env bash
# Starts tallibo in a real window on a private X server, clicks the account-list button at the
# right of Home's bar, the Accounts screen's "Add Account" button, types a name, clicks Done, and
# checks with sqlite3 that the store holds the new account, last in the user's order, with its
# opening-balance row.
#
# With "drag" it goes on as a user reordering the accounts: the reorder button at the right of the
# Accounts screen's bar, "Got it" on the tip, a press held on the new account's row, a slow move
# up over Home's row and a lift, Done, Back. The store's order then starts with the new account.
#
# usage: run-xvfb-accounts.sh <path to tallibo> [drag]
set -euo pipefail

binary=$1
mode=${2:-}

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb accounts"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_open

# Home's account-list button at the right of the bar, the Accounts screen's round "Add Account"
# button above the tab bar, and the popup's Done at the top right of its panel.
app_click_until 340 42 'Accounts screen shown' "Home's account-list button never opened the Accounts screen"
app_click_until 187 568 'Add account popup shown' "the Add Account button never opened the popup"
app_settled_after 'Add account popup shown'
app_type "Travel" 50
app_settled "typing the name"
app_click_until 330 222 'Account added' "Done never added the account"

# How many lines of the log match $1.
count_lines() {
    grep -c -E "$1" "$log" || true
}

# Waits up to $3 tenths of a second until more than $2 lines of the log match $1.
wait_for_more_lines() {
    local pattern=$1 before=$2 tenths=$3
    for _ in $(seq "$tenths"); do
        [ "$(count_lines "$pattern")" -gt "$before" ] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Drags the row under the point ($1, $2) to the point ($3, $4) with the real pointer: a press
# held until the list takes it up (a press can be lost, or land on a tip still fading out; it is
# lifted and made again), the pointer moved in $5 steps, then lifted. With no steps the press is
# lifted where it was made.
drag_row() {
    local x y to_x to_y steps=$5 began ended step
    read -r x y <<<"$(app_at "$1" "$2")"
    read -r to_x to_y <<<"$(app_at "$3" "$4")"
    ended=$(count_lines 'Account drag ended')
    for _ in 1 2 3 4 5; do
        began=$(count_lines 'Account drag began')
        xvfb_pointer_at "$window" "$x" "$y" mousedown 1 || fail "xdotool could not press ($1, $2)"
        if wait_for_more_lines 'Account drag began' "$began" 50; then
            for step in $(seq "$steps"); do
                xdotool mousemove --window "$window" $((x + (to_x - x) * step / steps)) $((y + (to_y - y) * step / steps))
                sleep 0.1
            done
            sleep 0.3
            xdotool mouseup 1 || fail "xdotool could not lift the press"
            wait_for_more_lines 'Account drag ended' "$ended" 600 || fail "the drag never ended"
            app_settled_after 'Account drag ended'
            return 0
        fi
        xdotool mouseup 1 || true
        sleep 1
    done
    fail "a press on ($1, $2) never began a drag"
}

if [ "$mode" = drag ]; then
    # The rows of the reorder list are 80 points high under the 64 of the status and navigation
    # bars: Home's, then Travel's.
    app_click_until 340 42 'Account reorder list shown' "the reorder button never showed the reorder list"
    app_click_until 187 408 'Reordering tip closed' "the tip's Got it never closed it"
    drag_row 187 184 187 90 10
    app_click_until 340 42 'Account cards shown' "Done never brought the cards back"
    app_click_until 40 42 'Accounts screen closed' "Back never left the Accounts screen"
fi

app_stop "after a close request"

accounts=$(sqlite3 "$store" "SELECT name || ':' || isDefault FROM Account ORDER BY name")
[ "$accounts" = "$(printf 'Home:1\nTravel:0')" ] || fail "the store holds the accounts [$accounts]"
order=$(sqlite3 "$store" "SELECT name FROM AccountOrderRecord ORDER BY \"index\"" | paste -sd, -)
if [ "$mode" = drag ]; then
    [ "$order" = "Travel,Home" ] || fail "after dragging Travel above Home the order is [$order]"
    echo "xvfb accounts: a drag in the reorder list moved Travel above Home in the store's order"
else
    [ "$order" = "Home,Travel" ] || fail "the new account is not last in the order [$order]"
fi
opening=$(sqlite3 "$store" "SELECT i.category || ':' || i.isOpeningBalance FROM Income i JOIN Account a ON i.account = a.rowid WHERE a.name = 'Travel'" 2>&1) \
    || fail "the opening balance could not be read: $opening"
echo "xvfb accounts: Home opened the Accounts screen and a new account Travel reached the store ($opening)"
