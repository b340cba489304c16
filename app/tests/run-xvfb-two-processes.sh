#!/usr/bin/env bash
# Two tallibo processes on one home folder, in the ways the single-instance guard used to fail
# open: idle clients on the socket, a hostile line on it, a folder where the socket goes, a long
# home path. Each time there is one window only, and the second start either hands over (status 0)
# or says why it cannot (status 1, on standard error and in the desktop's message box). A start
# without a display ends with status 1 and holds nothing.
#
# usage: run-xvfb-two-processes.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb two processes"
xvfb_run_privately 1 "$0" "$@"

xvfb_begin
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
log() { echo "$TALLIBO_HOME/Logs/tallibo.log"; }

fail() {
    echo "xvfb two processes: $*" >&2
    [ -f "$(log)" ] && { echo "--- tallibo.log ---" >&2; tail -n 30 "$(log)" >&2; }
    exit 1
}

start_first() {
    "$binary" --device "iPhone 6" &
    pid=$!
    xvfb_wait_for_line "$(log)" 'Tab shown: Home' 600 >/dev/null || fail "$1: the first start never showed its Home tab"
    xvfb_find_window '^Tallibo$' >/dev/null || fail "$1: xdotool could not find the window"
}

windows() {
    xdotool search --name '^Tallibo$' 2>/dev/null | wc -l
}

# How many requests of later starts the running app has handled.
handled() { grep -c 'Request of a later start handled' "$(log)" 2>/dev/null || true; }

# Runs a second start; fails unless it ends with status $2 within a minute and one window is left once
# the running app has handled what the start handed over.
second_start() {
    local name=$1 expected=$2 status=0 before
    before=$(handled)
    if [ "$expected" -ne 0 ]; then
        # Refused before it opened anything, nothing handed over: it says why on standard error and
        # in the desktop's message box, and ends once the box is closed.
        local second
        "$binary" --shortcut reportType 2>"$work/second.err" &
        second=$!
        app_close_already_open_box "$second" "$work/second.err" "$name: the second start"
        wait "$second" || status=$?
        [ "$status" -eq "$expected" ] || fail "$name: the second start ended with status $status, not $expected ($(cat "$work/second.err"))"
        grep -q "already open" "$work/second.err" || fail "$name: the second start did not say why: $(cat "$work/second.err")"
    else
        timeout 60 "$binary" --shortcut reportType 2>"$work/second.err" || status=$?
        [ "$status" -eq "$expected" ] || fail "$name: the second start ended with status $status, not $expected ($(cat "$work/second.err"))"
        for _ in $(seq 600); do
            [ "$(handled)" -gt "$before" ] && break
            kill -0 "$pid" 2>/dev/null || fail "$name: the first start ended"
            sleep 0.1
        done
        [ "$(handled)" -gt "$before" ] || fail "$name: the running app never handled the request handed over"
    fi
    [ "$(windows)" -eq 1 ] || fail "$name: $(windows) windows are open"
    kill -0 "$pid" 2>/dev/null || fail "$name: the first start ended"
}

stop_first() {
    local status=0
    xvfb_stop_program || status=$?
    [ "$status" -eq 0 ] || fail "$1: the first start exited with status $status"
}

socket_path() {
    { ls "$XDG_RUNTIME_DIR"/tallibo-*.socket "$TALLIBO_HOME/tallibo.socket" 2>/dev/null || true; } | head -n 1
}

# 1. Three clients that connect and say nothing.
start_first "idle clients"
socket=$(socket_path)
[ -S "$socket" ] || fail "idle clients: no socket found"
python3 - "$socket" >"$work/idle.out" <<'PY' &
import socket, sys, time
held = []
for _ in range(3):
    s = socket.socket(socket.AF_UNIX)
    s.connect(sys.argv[1])
    held.append(s)
print("connected", flush=True)
time.sleep(20)
PY
idle=$!
xvfb_wait_for_line "$work/idle.out" '^connected$' 600 >/dev/null || fail "idle clients: they could not connect"
second_start "idle clients" 0
kill "$idle" 2>/dev/null || true

# 2. A line of nested JSON, 40 kB, on the socket.
python3 - "$socket" <<'PY'
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.connect(sys.argv[1])
s.sendall(b"[" * 20000 + b"]" * 20000 + b"\n")
s.shutdown(socket.SHUT_WR)
s.settimeout(60)
assert s.recv(16) == b"", "a nested line was taken"
PY
xvfb_wait_for_line "$(log)" "Refused a request on the single-instance socket" 600 >/dev/null || fail "nested line: nothing logged"
kill -0 "$pid" 2>/dev/null || fail "nested line: the running app ended"
second_start "after a nested line" 0
stop_first "idle clients"

# 3. A folder where the socket goes.
mkdir -p "$socket"
start_first "a folder at the socket path"
second_start "a folder at the socket path" 1
stop_first "a folder at the socket path"
rmdir "$socket"

# 4. A home folder with a path of about 120 characters.
export TALLIBO_HOME="$work/$(printf 'h%.0s' $(seq $((120 - ${#work} - 1))))"
[ "${#TALLIBO_HOME}" -ge 115 ] || fail "the long home path is only ${#TALLIBO_HOME} characters"
start_first "a long home path"
second_start "a long home path" 0
stop_first "a long home path"

# 5. No display: SDL's dummy driver, then no driver at all.
status=0
SDL_VIDEODRIVER=dummy timeout 60 "$binary" 2>"$work/nodisplay.err" || status=$?
[ "$status" -eq 1 ] || fail "no display: status $status"
grep -q "no display" "$work/nodisplay.err" || fail "no display: it did not say so: $(cat "$work/nodisplay.err")"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$binary" 2>"$work/nodisplay.err" || status=$?
[ "$status" -eq 1 ] || fail "DISPLAY unset: status $status"
# It held nothing: the next start is the one that shows the window.
start_first "after starts without a display"
stop_first "after starts without a display"
echo "xvfb two processes: one window in every case; later starts handed over or said why"
