#!/usr/bin/env bash
# Starts the toolkit test app in a real window on a private X server, clicks its "Reports" tab with
# xdotool and checks that the tab bar switched to it.
#
# usage: run-xvfb-tabs.sh <path to toolkit_app_smoke>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../../../scripts/xvfb-test-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../../scripts/xvfb-test-lib.sh"
xvfb_label="xvfb tabs"
xvfb_run_privately 1 "$0" "$@"

xvfb_begin
report="$work/report.txt"
: >"$report"

fail() {
    echo "xvfb tabs: $*" >&2
    echo "--- report of toolkit_app_smoke ---" >&2
    cat "$report" >&2
    exit 1
}

SDL_VIDEODRIVER=x11 "$binary" --report "$report" &
pid=$!

ready=$(xvfb_wait_for_line "$report" '^ready ' 600) || fail "the window never became ready"
read -r _ tab_x tab_y <<<"$ready"

window=$(xvfb_find_window '^Tallibo toolkit app$') || fail "xdotool could not find the window"

selected=$(xvfb_click_until "$window" "$tab_x" "$tab_y" "$report" '^selected ') || selected=""
[ -n "$selected" ] || fail "the click never reached the tab bar"
[ "$selected" = "selected 3" ] || fail "the wrong tab was selected: $selected"

status=0
xvfb_stop_program || status=$?
[ "$status" -eq 0 ] || fail "toolkit_app_smoke exited with status $status after a close request"
echo "xvfb tabs: a click on the Reports tab switched to it"
