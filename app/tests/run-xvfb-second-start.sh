#!/usr/bin/env bash
# A second start of tallibo on the same home folder opens no window of its own: it hands its request
# to the running app, whose window comes back in front of the window that covered it, and ends with
# status 0. A start from another desktop login of the same user (another runtime folder, the same
# home), which cannot reach the running app, says so in the desktop's message box in words that
# name no file or folder, and ends with status 1 once the box is closed.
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
other=""
# The covering window and the start from another login go too.
trap '[ -z "$cover" ] || kill "$cover" 2>/dev/null || true; [ -z "$other" ] || kill "$other" 2>/dev/null || true; xvfb_cleanup' EXIT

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

# A start from another desktop login: its runtime folder, where it looks for the running app, is
# not the one the running app listens in.
other_runtime="$work/other-login"
mkdir -m 0700 "$other_runtime"
errors="$work/other-login.errors"
words="Tallibo is already open with this data, perhaps in another desktop login on this computer, and cannot be reached from here. Please switch to the Tallibo that is open, or close it there, then start Tallibo again."
XDG_RUNTIME_DIR="$other_runtime" "$binary" 2>"$errors" &
other=$!
app_close_already_open_box "$other" "$errors" "the start from another login"
grep -qxF "tallibo: $words" "$errors" || fail "the start from another login did not say \"$words\" but: $(cat "$errors")"
# Its words, which the box shows, name no file or folder (the log's line on standard error does).
grep '^tallibo: ' "$errors" | grep -q / && fail "the start from another login named a path: $(grep '^tallibo: ' "$errors")"
status=0
wait "$other" || status=$?
other=""
[ "$status" -eq 1 ] || fail "the start from another login ended with status $status, not 1"
[ "$(xdotool search --name '^Tallibo$' | wc -l)" -eq 1 ] || fail "the start from another login opened a window"
kill -0 "$pid" 2>/dev/null || fail "the running app ended"

app_stop "after a close request"
echo "xvfb second start: both requests raised the running window and opened no other; a start from another" \
    "login said in the desktop's message box, without a path, that the app is open elsewhere"
