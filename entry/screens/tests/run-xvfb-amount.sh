#!/usr/bin/env bash
# Starts tallibo on an empty home folder in a real window on a private X server, opens the add
# screen, clicks its Amount row, types 12+ on the calculator keypad with the mouse and 3 on the
# keyboard, presses Enter, and checks from the app's log that the Amount row shows 15. Nothing
# reaches the store yet: the add screen has no form that saves.
#
# usage: run-xvfb-amount.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb amount"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_open LANG=en_US.UTF-8

# The Add tab is the middle one of five across the 375-point window, in the bar at the bottom.
app_click_until 187 645 'Add screen shown' "the Add tab never opened the add screen"
app_settled_after 'Add screen shown' # the screen slides in
# The Amount row is the first row of the form, under the title bar and the two-row header card.
app_click_until 187 209 'Amount popup opened' "the Amount row never opened the popup"
app_settled_after 'Amount popup opened' # the popup springs open

# Calculator keys of the 667-point phone: columns at x 72, 149, 226, 303; rows at y 228, 269,
# 310, 351, 392 (C ⌫ ± ÷ / 7 8 9 × / 4 5 6 - / 1 2 3 + / . 0 = Done).
# Each click is handled by the app before the next one comes.
click() {
    local released
    released=$(app_count 'Pointer released$')
    xvfb_pointer_at "$window" "$1" "$2" click 1
    app_wait_for_more 'Pointer released$' "$released" "the click at ($1, $2) was never handled"
}
click 72 351  # 1
click 149 351 # 2
click 303 351 # +
app_type "3"
xdotool key Return

line=$(xvfb_wait_for_line "$log" 'Amount row shows: ' 600) || fail "the popup never reported an amount"
echo "$line" | grep -E -q 'Amount row shows: (.*[^0-9])?15([.,]00)?([^0-9].*)?$' || fail "the Amount row shows the wrong amount: $line"

app_stop "after a close request"
echo "xvfb amount: clicks and keys on the amount popup set the add screen's amount ($line)"
