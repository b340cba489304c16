#!/usr/bin/env bash
# The passcode lock in a real window: a passcode set on the Passcode Lock screen is asked for at
# the next start; a wrong code is refused and the right one unlocks. The settings file holds the
# passcode only as a slow hash.
#
# usage: run-xvfb-passcode-lock.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-test-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-test-lib.sh"
xvfb_label="xvfb passcode lock"
xvfb_run_privately 1 "$0" "$@"

xvfb_begin
log="$work/home/Logs/tallibo.log"
settings="$work/home/Preferences/standard.json"
passcode=4827

fail() {
    echo "xvfb passcode lock: $*" >&2
    [ -f "$log" ] && { echo "--- tallibo.log ---" >&2; cat "$log" >&2; }
    exit 1
}

# Clicks (x, y) of the window until the app logs a line matching $3.
click_until() {
    xvfb_click_until "$window" "$1" "$2" "$log" "$3" >/dev/null || fail "clicking ($1, $2) never led to: $3"
}

# Clicks (x, y) of the window once and lets the push that follows run to its end.
click() {
    xdotool mousemove --sync --window "$window" "$1" "$2" click 1
    sleep 1
}

# Types four digits into the window and waits for a line matching $2 that was not there before.
type_code() {
    local code=$1 pattern=$2 before
    before=$(grep -c -E "$pattern" "$log" || true)
    xdotool type --window "$window" --delay 60 "$code"
    for _ in $(seq 100); do
        [ "$(grep -c -E "$pattern" "$log" || true)" -gt "$before" ] && return 0
        sleep 0.1
    done
    fail "typing a code never led to: $pattern"
}

start() {
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" --device "iPhone 6" &
    pid=$!
}

stop() {
    local status=0
    xvfb_stop_program || status=$?
    [ "$status" -eq 0 ] || fail "tallibo exited with status $status"
}

# 1. Set the passcode: Settings tab, Security, Passcode Lock, Passcode Lock, Turn Passcode On.
start
xvfb_wait_for_line "$log" 'Tab shown: Home' 300 >/dev/null || fail "the Home tab never showed"
window=$(xvfb_find_window '^Tallibo$') || fail "xdotool could not find the window"
click_until 337 645 'Tab shown: Settings'
click 187 310 # Security
click 187 174 # Passcode Lock
click 187 124 # Passcode Lock
click_until 187 174 'Passcode step shown: kPasscodeViewTypeNew$' # Turn Passcode On
type_code "$passcode" 'Passcode step shown: kPasscodeViewTypeNewRe'
type_code "$passcode" 'Passcode set'
stop

grep -q '"kAppPasscodeHash": *"\$argon2id\$' "$settings" || fail "the settings file holds no passcode hash"
grep -q "$passcode" "$settings" && fail "the settings file holds the passcode's digits"
[ "$(stat -c %a "$settings")" = 600 ] || fail "the settings file is not private to its owner"

# 2. Start again: the lock asks for the passcode; a wrong one is refused, the right one unlocks.
: >"$log"
start
xvfb_wait_for_line "$log" 'Passcode step shown: kPasscodeViewTypeLogin' 300 >/dev/null \
    || fail "the lock did not show at the start"
window=$(xvfb_find_window '^Tallibo$') || fail "xdotool could not find the window"
type_code 1111 'Passcode refused'
grep -q 'Lock lifted' "$log" && fail "a wrong passcode lifted the lock"
type_code "$passcode" 'Lock lifted'
grep -q "$passcode" "$log" && fail "the log holds the passcode"
stop
echo "xvfb passcode lock: the passcode set in the settings locked the next start; a wrong code was refused, the right one unlocked"
