# shellcheck shell=bash
# Shared steps of the tests that run a program in a real window on a private X server and click
# it with xdotool. Source it from a bash script that runs with `set -euo pipefail`:
#
#   source "<path>/scripts/xvfb-test-lib.sh"
#   xvfb_label="xvfb thing"             # starts the library's messages
#   xvfb_run_privately 1 "$0" "$@"      # from here on the script runs on a private X server
#   xvfb_begin                          # $work, cleanup on exit, TALLIBO_HOME and ASAN_OPTIONS
#   SDL_VIDEODRIVER=x11 "$binary" ... &
#   pid=$!
#   line=$(xvfb_wait_for_line "$file" '^ready ' 200) || ...
#   window=$(xvfb_find_window '^Title$') || ...
#   line=$(xvfb_click_until "$window" "$x" "$y" "$file" '^tapped') || ...
#   status=0; xvfb_stop_program || status=$?
#
# The program's process id goes in $pid; the cleanup ends a program still running.

# Always a private server, also when a display is present, so that a developer's desktop never
# receives synthetic clicks. Outside the server this re-runs the script (given as the second and
# later arguments) inside one and never returns; inside it returns at once. With more than one
# attempt, an inner run that exits with $xvfb_setup_failed (two servers started at once may race
# for one display number) is tried again, up to that many times in all.
readonly xvfb_setup_failed=77
# The server picks a free display itself (scripts/xvfb-private-run): with `xvfb-run -a`, two servers
# started at once could take one number, and the loser's program then talked to the winner's
# server until it went away under it ("x11 not available" in the middle of a test).
xvfb_lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The private screen's size and depth; a script may set it before calling xvfb_run_privately.
xvfb_screen=${xvfb_screen:-1280x1024x24}
xvfb_run_privately() {
    local attempts=$1
    shift
    [ "${TALLIBO_SMOKE_INNER:-}" != 1 ] || return 0
    if [ "$attempts" -le 1 ]; then
        exec env TALLIBO_SMOKE_INNER=1 XVFB_SCREEN="$xvfb_screen" "$xvfb_lib_dir/xvfb-private-run" "$@"
    fi
    local status=0 attempt
    for attempt in $(seq "$attempts"); do
        status=0
        env TALLIBO_SMOKE_INNER=1 XVFB_SCREEN="$xvfb_screen" "$xvfb_lib_dir/xvfb-private-run" "$@" || status=$?
        [ "$status" -eq "$xvfb_setup_failed" ] || exit "$status"
        echo "${xvfb_label:-xvfb}: no usable display on attempt $attempt, trying again" >&2
        sleep 1
    done
    exit "$status"
}

# Makes the scratch folder $work (the program's home is $work/home), removed on exit together with
# a program still running, and sets the program's environment.
xvfb_begin() {
    work=$(mktemp -d)
    pid=""
    trap xvfb_cleanup EXIT
    export TALLIBO_HOME="$work/home"
    # libdbus, which SDL uses on X11, keeps allocations for the life of the process that the leak
    # checker of sanitizer builds cannot attribute (its stacks end in libdbus without frame
    # pointers). Leaks in our own code are the unit tests' job; here the exit status checks a
    # clean shutdown.
    export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    # A session bus that is not there, so that SDL's connection to it fails at once. With no address
    # at all libdbus forks to launch a bus for the display; in a sanitizer build that child can
    # stop for good on the sanitizer's allocator lock, held by the font loading thread at the fork
    # (the start then never gets past opening the window: 2 of 64 starts under load). The app uses
    # no session bus service of its own.
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
    # The tests follow the app through its traces ("Account cards shown", "Lock lifted"), which the
    # log holds only when asked.
    export TALLIBO_LOG=trace
}

xvfb_cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}

# Waits up to $3 tenths of a second for a line matching $2 in the file $1 (which may not exist
# yet); prints the last match. Fails at once when the program has ended.
xvfb_wait_for_line() {
    local file=$1 pattern=$2 tenths=$3
    for _ in $(seq "$tenths"); do
        if [ -f "$file" ] && grep -q -E "$pattern" "$file"; then
            grep -E "$pattern" "$file" | tail -n 1
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Prints the id of the visible window whose name matches $1; fails when xdotool finds none in
# six tries of ten seconds (a loaded machine starts a sanitizer build slowly).
xvfb_find_window() {
    local name=$1 window=""
    for _ in 1 2 3 4 5 6; do
        window=$(timeout 10 xdotool search --sync --onlyvisible --name "$name" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    done
    [ -n "$window" ] || return 1
    echo "$window"
}

# Moves the pointer to ($2, $3) of the window $1, waiting until it is there, then runs the xdotool
# commands that follow ("click 1", "mousedown 1") at that point. xdotool's --sync waits for the
# pointer to leave where it was, and when it is already at the point (the same button clicked again)
# it waits some fifteen seconds before it gives up: the pointer is first put one pixel aside, so that
# the synced move is always a real one.
xvfb_pointer_at() {
    local window=$1 x=$2 y=$3
    shift 3
    xdotool mousemove --window "$window" $((x + 1)) "$y" mousemove --sync --window "$window" "$x" "$y" "$@"
}

# Clicks the window $1 at ($2, $3) until a new line matching $5 shows in the file $4 (a click can be
# lost while the window is still being mapped), five clicks at most, two seconds for each; prints
# the last match.
xvfb_click_until() {
    local window=$1 x=$2 y=$3 file=$4 pattern=$5 before=0
    # Only a line logged after the first click counts: one left by an earlier step (the same popup
    # opened before) says nothing of this click.
    [ ! -f "$file" ] || before=$(grep -c -E "$pattern" "$file" || true)
    for _ in 1 2 3 4 5; do
        xvfb_pointer_at "$window" "$x" "$y" click 1 || true
        for _ in $(seq 20); do
            if [ -f "$file" ] && [ "$(grep -c -E "$pattern" "$file" || true)" -gt "$before" ]; then
                grep -E "$pattern" "$file" | tail -n 1
                return 0
            fi
            kill -0 "$pid" 2>/dev/null || return 1
            sleep 0.1
        done
    done
    return 1
}

# Asks the program politely to close (SDL turns SIGTERM into a quit request) and waits for it;
# answers its exit status.
xvfb_stop_program() {
    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    pid=""
    return "$status"
}
