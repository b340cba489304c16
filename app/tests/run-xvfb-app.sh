#!/usr/bin/env bash
# Starts tallibo on an empty home folder in a real window on a private X server, waits for the
# Home tab, clicks the History tab with xdotool and checks from the app's log that it switched.
#
# usage: run-xvfb-app.sh <path to tallibo>
set -euo pipefail

binary=$1

# Always a private server, so that a developer's desktop never receives synthetic clicks.
if [ "${TALLIBO_SMOKE_INNER:-}" != 1 ]; then
    exec env TALLIBO_SMOKE_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi

work=$(mktemp -d)
log="$work/home/Logs/tallibo.log"
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "xvfb app: $*" >&2
    [ -f "$log" ] && { echo "--- tallibo.log ---" >&2; cat "$log" >&2; }
    exit 1
}

wait_for_log() {
    local pattern=$1 tenths=$2
    for _ in $(seq "$tenths"); do
        if [ -f "$log" ] && grep -q -E "$pattern" "$log"; then
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

export TALLIBO_HOME="$work/home"
# libdbus (used by SDL on X11) keeps allocations the leak checker cannot attribute; leaks are the
# unit tests' job.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" --device "iPhone 6" &
pid=$!

wait_for_log 'Tab shown: Home' 300 || fail "the Home tab never showed"

window=""
for _ in 1 2 3; do
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Tallibo$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
done
[ -n "$window" ] || fail "xdotool could not find the window"

# The History tab is the second of five across the 375-point window, in the bar at the bottom.
for _ in 1 2 3 4 5; do
    xdotool mousemove --sync --window "$window" 75 645 click 1 || true
    if wait_for_log 'Tab shown: History' 20; then
        break
    fi
done
wait_for_log 'Tab shown: History' 1 || fail "the click never switched to the History tab"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "tallibo exited with status $status after a close request"
echo "xvfb app: tallibo started on the Home tab and a click switched to History"
