#!/usr/bin/env bash
# A second start of tallibo on the same home folder opens no window of its own: it hands its request
# to the running app, whose window comes back in front of the window that covered it, and ends with
# status 0.
#
# usage: run-xvfb-second-start.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb second start"
xvfb_run_privately 1 "$0" "$@"

app_begin
cover=""
# The covering window goes too.
trap '[ -z "$cover" ] || kill "$cover" 2>/dev/null || true; xvfb_cleanup' EXIT

# The top-level window, "Tallibo" or "cover", highest in the stacking order (xwininfo lists the top first).
topmost() {
    xwininfo -root -children | grep -o -E '"(Tallibo|cover)":' | head -n 1 | tr -d '":'
}

export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
app_open

for request in "--shortcut reportType" "tallibo://"; do
    xmessage -name cover -title cover -geometry 600x900+0+0 "another program" 2>/dev/null &
    cover=$!
    timeout 30 xdotool search --sync --onlyvisible --name '^cover$' >/dev/null || fail "the covering window never showed"
    [ "$(topmost)" = cover ] || { xwininfo -root -children >&2; fail "the covering window is not on top"; }

    # shellcheck disable=SC2086 # the request is an option and its value
    timeout 60 "$binary" $request || fail "the second start ($request) ended with status $?"
    for _ in $(seq 200); do
        [ "$(topmost)" = Tallibo ] && break
        sleep 0.1
    done
    [ "$(topmost)" = Tallibo ] || fail "the running window was not raised for $request"
    [ "$(xdotool search --name '^Tallibo$' | wc -l)" -eq 1 ] || fail "a second window opened for $request"
    kill "$cover"
    wait "$cover" 2>/dev/null || true
    cover=""
done

app_stop "after a close request"
echo "xvfb second start: both requests raised the running window and opened no other"
