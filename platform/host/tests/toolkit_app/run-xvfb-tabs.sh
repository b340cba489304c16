#!/usr/bin/env bash
# Starts the toolkit test app in a real window on a private X server, clicks its "Reports" tab with
# xdotool and checks that the tab bar switched to it.
#
# usage: run-xvfb-tabs.sh <path to toolkit_app_smoke>
set -euo pipefail

binary=$1

# Always a private server, so that a developer's desktop never receives synthetic clicks.
if [ "${TALLIBO_SMOKE_INNER:-}" != 1 ]; then
    exec env TALLIBO_SMOKE_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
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
    echo "xvfb tabs: $*" >&2
    echo "--- report of toolkit_app_smoke ---" >&2
    cat "$report" >&2
    exit 1
}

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
# libdbus (used by SDL on X11) keeps allocations the leak checker cannot attribute; leaks are the
# unit tests' job.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
SDL_VIDEODRIVER=x11 "$binary" --report "$report" &
pid=$!

ready=$(wait_for_line '^ready ' 200) || fail "the window never became ready"
read -r _ tab_x tab_y <<<"$ready"

window=""
for _ in 1 2 3; do
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Tallibo toolkit app$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
done
[ -n "$window" ] || fail "xdotool could not find the window"

selected=""
for _ in 1 2 3 4 5; do
    xdotool mousemove --sync --window "$window" "$tab_x" "$tab_y" click 1 || true
    if selected=$(wait_for_line '^selected ' 20); then
        break
    fi
done
[ -n "$selected" ] || fail "the click never reached the tab bar"
[ "$selected" = "selected 3" ] || fail "the wrong tab was selected: $selected"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "toolkit_app_smoke exited with status $status after a close request"
echo "xvfb tabs: a click on the Reports tab switched to it"
