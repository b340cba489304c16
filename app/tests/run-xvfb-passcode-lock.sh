#!/usr/bin/env bash
# The passcode lock in a real window: a passcode set on the Passcode Lock screen is asked for at
# the next start; a wrong code is refused and the right one unlocks. The passcode's own file holds
# it only as a slow hash, and the settings file not at all.
#
# usage: run-xvfb-passcode-lock.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb passcode lock"
xvfb_run_privately 1 "$0" "$@"

app_begin
settings="$work/home/Preferences/standard.json"
passcode_file="$work/home/Preferences/passcode.json"
passcode=4827

# Types four digits into the window and waits up to thirty seconds (a check is one slow hash,
# slower in a sanitizer build) for a line matching $2 that was not there before.
type_code() {
    local code=$1 pattern=$2 before
    before=$(grep -c -E "$pattern" "$log" || true)
    xdotool type --window "$window" --delay 60 "$code"
    for _ in $(seq 300); do
        [ "$(grep -c -E "$pattern" "$log" || true)" -gt "$before" ] && return 0
        sleep 0.1
    done
    fail "typing a code never led to: $pattern"
}

# 1. Set the passcode: Settings tab, Security, Passcode Lock, Passcode Lock, Turn Passcode On.
app_open
app_click_until 337 645 'Tab shown: Settings'
app_click 187 310 # Security
app_click 187 174 # Passcode Lock
app_click 187 124 # Passcode Lock
app_click_until 187 174 'Passcode step shown: kPasscodeViewTypeNew$' # Turn Passcode On
type_code "$passcode" 'Passcode step shown: kPasscodeViewTypeNewRe'
type_code "$passcode" 'Passcode set'
app_stop

grep -q '"kAppPasscodeHash": *"\$argon2id\$' "$passcode_file" || fail "the passcode file holds no passcode hash"
grep -q 'kAppPasscode' "$settings" && fail "the settings file holds the passcode's keys"
for file in "$passcode_file" "$settings"; do
    grep -q "$passcode" "$file" && fail "$file holds the passcode's digits"
    [ "$(stat -c %a "$file")" = 600 ] || fail "$file is not private to its owner"
done

# 2. Start again: the lock asks for the passcode; a wrong one is refused, the right one unlocks.
: >"$log"
app_start
xvfb_wait_for_line "$log" 'Passcode step shown: kPasscodeViewTypeLogin' 300 >/dev/null \
    || fail "the lock did not show at the start"
app_find_window
type_code 1111 'Passcode refused'
grep -q 'Lock lifted' "$log" && fail "a wrong passcode lifted the lock"
type_code "$passcode" 'Lock lifted'
grep -q "$passcode" "$log" && fail "the log holds the passcode"
app_stop
echo "xvfb passcode lock: the passcode set in the settings locked the next start; a wrong code was refused, the right one unlocked"
