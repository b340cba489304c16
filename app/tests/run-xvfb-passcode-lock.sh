#!/usr/bin/env bash
# The passcode lock in a real window: a passcode set on the Passcode Lock screen is asked for at
# the next start; a wrong code is refused and the right one unlocks. The passcode's own file holds
# it only as a slow hash, and the settings file not at all. A deleted or unreadable passcode file
# keeps the lock on and the lock screen says so; removing the unreadable one turns the lock off.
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
cp "$passcode_file" "$work/passcode.kept"

# Starts the app, waits for the unlock step, checks that it tells the passcode file's problem ($1:
# missing or unreadable), and that the right passcode, which cannot be checked, does not unlock.
locked_with_problem() {
    local problem=$1
    : >"$log"
    app_start
    xvfb_wait_for_line "$log" 'Passcode step shown: kPasscodeViewTypeLogin' 300 >/dev/null \
        || fail "the lock did not show at the start ($problem passcode file)"
    grep -q "Passcode file problem shown: $problem\$" "$log" || fail "the lock screen did not tell the $problem file"
    app_find_window
    type_code "$passcode" "Passcode file problem shown: $problem\$"
    grep -q 'Passcode not checked' "$log" || fail "the passcode was checked against a $problem file"
    grep -q 'Lock lifted' "$log" && fail "a $problem passcode file lifted the lock"
    app_stop
}

# 3. The passcode file deleted, then replaced by a link to nowhere: the lock stays on, says the
# file is missing, and writes no file in its place. Put back, it lets the passcode in again.
rm "$passcode_file"
locked_with_problem missing
[ -e "$passcode_file" ] && fail "a new passcode file was written for a deleted one"
ln -s "$work/home/Preferences/nowhere.json" "$passcode_file"
locked_with_problem missing
[ -L "$passcode_file" ] || fail "the link to nowhere was replaced"
rm "$passcode_file"
cp "$work/passcode.kept" "$passcode_file"
: >"$log"
app_start
xvfb_wait_for_line "$log" 'Passcode step shown: kPasscodeViewTypeLogin' 300 >/dev/null \
    || fail "the lock did not show with the passcode file put back"
app_find_window
type_code "$passcode" 'Lock lifted'
app_stop

# 4. A passcode file that cannot be read (a folder in its place: reading it fails even for an
# administrator): the lock stays on and says so. Removed, as the lock screen says, the lock is off
# and the app takes clicks.
rm "$passcode_file"
mkdir "$passcode_file"
locked_with_problem unreadable
rmdir "$passcode_file"
: >"$log"
app_open
app_click_until 337 645 'Tab shown: Settings' "the app stayed locked after the unreadable passcode file was removed"
grep -q 'Lock cover shown' "$log" && fail "the lock showed after the unreadable passcode file was removed"
app_stop
grep -q '"kAppPasscodeEnabled": *false' "$passcode_file" || fail "the new passcode file does not say the lock is off"
echo "xvfb passcode lock: the passcode set in the settings locked the next start; a wrong code was refused, the right one unlocked;" \
    "a deleted, linked-away or unreadable passcode file kept the lock on and was named; removing the unreadable one turned the lock off"
