#!/usr/bin/env bash
# Starts host_smoke in a real window on a private X server, clicks its button with xdotool and checks
# that the click reached the view: the program reports the tap and the button's new colour as read
# back from the window's own frame.
#
# usage: run-xvfb-smoke.sh <path to host_smoke>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../../../scripts/xvfb-test-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../../scripts/xvfb-test-lib.sh"
xvfb_label="xvfb smoke"
# Tried up to three times when the private display could not be set up.
xvfb_run_privately 3 "$0" "$@"

xvfb_begin
report="$work/report.txt"
: >"$report"

fail() {
    echo "xvfb smoke: $*" >&2
    echo "--- report of host_smoke ---" >&2
    cat "$report" >&2
    exit 1
}

setup_failed() {
    echo "xvfb smoke: $*" >&2
    exit "$xvfb_setup_failed"
}

SDL_VIDEODRIVER=x11 "$binary" --report "$report" --title "Tallibo smoke" &
pid=$!

# The program says "ready X Y" once its first frame is on screen, with the button's centre in
# window coordinates.
if ! ready=$(xvfb_wait_for_line "$report" '^ready ' 200); then
    kill -0 "$pid" 2>/dev/null || fail "host_smoke ended before its window was ready"
    setup_failed "the window never became ready"
fi
read -r _ button_x button_y <<<"$ready"
initial=$(xvfb_wait_for_line "$report" '^colour ' 600) || fail "no initial colour reported"

window=$(xvfb_find_window '^Tallibo smoke$') || setup_failed "xdotool could not find the window"

tapped=$(xvfb_click_until "$window" "$button_x" "$button_y" "$report" '^tapped') || tapped=""
[ -n "$tapped" ] || fail "the click never reached the button"

after=$(xvfb_wait_for_line "$report" '^colour .* after-tap$' 600) || fail "the button did not redraw after the tap"
echo "xvfb smoke: $initial -> $after"
grep -q '^colour 46 204 113 after-tap$' "$report" || fail "the button has the wrong colour after the tap: $after"

# A polite close must end the program cleanly, leak checks included.
status=0
xvfb_stop_program || status=$?
[ "$status" -eq 0 ] || fail "host_smoke exited with status $status after a close request"
grep -q '^closing$' "$report" || fail "the close request never reached the window"
echo "xvfb smoke: click reached the view"
