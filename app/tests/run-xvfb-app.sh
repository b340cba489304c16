#!/usr/bin/env bash
# Starts tallibo on an empty home folder in a real window on a private X server, waits for the
# Home tab, clicks the History tab with xdotool and checks from the app's log that it switched.
#
# usage: run-xvfb-app.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-test-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-test-lib.sh"
xvfb_label="xvfb app"
xvfb_run_privately 1 "$0" "$@"

xvfb_begin
log="$work/home/Logs/tallibo.log"

fail() {
    echo "xvfb app: $*" >&2
    [ -f "$log" ] && { echo "--- tallibo.log ---" >&2; cat "$log" >&2; }
    exit 1
}

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" --device "iPhone 6" &
pid=$!

xvfb_wait_for_line "$log" 'Tab shown: Home' 300 >/dev/null || fail "the Home tab never showed"

window=$(xvfb_find_window '^Tallibo$') || fail "xdotool could not find the window"

# The History tab is the second of five across the 375-point window, in the bar at the bottom.
xvfb_click_until "$window" 75 645 "$log" 'Tab shown: History' >/dev/null \
    || xvfb_wait_for_line "$log" 'Tab shown: History' 1 >/dev/null \
    || fail "the click never switched to the History tab"

status=0
xvfb_stop_program || status=$?
[ "$status" -eq 0 ] || fail "tallibo exited with status $status after a close request"
echo "xvfb app: tallibo started on the Home tab and a click switched to History"
