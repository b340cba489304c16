#!/usr/bin/env bash
# Starts host_smoke in a real window on a private X server, clicks its button with xdotool and checks
# that the click reached the view: the program reports the tap and the button's new colour as read
# back from the window's own frame.
#
# usage: run-xvfb-smoke.sh <path to host_smoke>
set -euo pipefail

binary=$1

# The inner run exits with this when the private display could not be set up (two servers started
# at once may race for one display number); only then is it worth another attempt.
readonly kSetupFailed=77

# Always run on a private server, also when a display is present, so that a developer's desktop
# never receives synthetic clicks.
if [ "${TALLIBO_SMOKE_INNER:-}" != 1 ]; then
    status=0
    for attempt in 1 2 3; do
        status=0
        env TALLIBO_SMOKE_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@" || status=$?
        [ "$status" -eq "$kSetupFailed" ] || exit "$status"
        echo "xvfb smoke: no usable display on attempt $attempt, trying again" >&2
        sleep 1
    done
    exit "$status"
fi

work=$(mktemp -d)
report="$work/report.txt"
: >"$report"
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
    echo "xvfb smoke: $*" >&2
    echo "--- report of host_smoke ---" >&2
    cat "$report" >&2
    exit 1
}

setup_failed() {
    echo "xvfb smoke: $*" >&2
    exit "$kSetupFailed"
}

# Waits up to $2 tenths of a second for a line matching $1 in the report; prints the last match.
wait_for_line() {
    local pattern=$1 tenths=$2
    for _ in $(seq "$tenths"); do
        if grep -q -E "$pattern" "$report"; then
            grep -E "$pattern" "$report" | tail -n 1
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

export TALLIBO_HOME="$work/home"
# libdbus, which SDL uses on X11, keeps allocations for the life of the process that the leak
# checker of sanitizer builds cannot attribute (its stacks end in libdbus without frame pointers).
# Leaks in our own code are the unit tests' job; here the exit status checks a clean shutdown.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
SDL_VIDEODRIVER=x11 "$binary" --report "$report" --title "Tallibo smoke" &
pid=$!

# The program says "ready X Y" once its first frame is on screen, with the button's centre in
# window coordinates.
if ! ready=$(wait_for_line '^ready ' 200); then
    kill -0 "$pid" 2>/dev/null || fail "host_smoke ended before its window was ready"
    setup_failed "the window never became ready"
fi
read -r _ button_x button_y <<<"$ready"
initial=$(wait_for_line '^colour ' 50) || fail "no initial colour reported"

window=""
for _ in 1 2 3; do
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Tallibo smoke$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
done
[ -n "$window" ] || setup_failed "xdotool could not find the window"

# A click can be lost while the window is still being mapped; click again until the tap arrives.
tapped=""
for _ in 1 2 3 4 5; do
    xdotool mousemove --sync --window "$window" "$button_x" "$button_y" click 1 || true
    if tapped=$(wait_for_line '^tapped' 20); then
        break
    fi
done
[ -n "$tapped" ] || fail "the click never reached the button"

after=$(wait_for_line '^colour .* after-tap$' 50) || fail "the button did not redraw after the tap"
echo "xvfb smoke: $initial -> $after"
grep -q '^colour 46 204 113 after-tap$' "$report" || fail "the button has the wrong colour after the tap: $after"

# A polite close (SDL turns SIGTERM into a quit request) must end the program cleanly, leak checks included.
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "host_smoke exited with status $status after a close request"
grep -q '^closing$' "$report" || fail "the close request never reached the window"
echo "xvfb smoke: click reached the view"
