#!/usr/bin/env bash
# A start on a disk that holds every flush (TALLIBO_TEST_HOLD_FLUSHES; the store's own folder is
# let through, its syncs are the store's business), in a real window, with the passcode lock on:
# 1. the first start of a new home: the lock screen is up in the first frame, and a passcode typed
#    the moment the window shows lifts it while every other file the start writes (the settings,
#    the reminders, the calendar's access answer) still waits for the disk. The window's thread
#    made no flush: each flush is traced with its thread, and none outside the store is the main
#    thread's. Once the disk lets go, the reminders are on disk, written by the writer's thread,
#    and Ctrl+Q ends the app;
# 2. a second start on the same day, the disk held again: the lock takes the passcode at once as
#    before, and the reminders' file, which already holds the reminders that start asks for, is
#    not written at all.
#
# usage: run-xvfb-slow-start.sh <path to tallibo> <path to tallibo-seed-passcode>
set -euo pipefail

binary=$1
seed=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb slow start"
xvfb_run_privately 3 "$0" "$@"

app_begin
app_log_lines=80
passcode=4827
gate="$work/disk-held"
reminders="$work/home/Preferences/LocalNotifications.json"

# Flushes of the window's thread outside the store's folder.
main_thread_flushes() {
    grep -E 'Flush (held|let through|made): .* \(main thread\)$' "$log" | grep -v -c -F "$work/home/Documents" || true
}

# Starts the app on the held disk, types the passcode the moment the window shows, and waits for
# the lock to lift while the disk still holds the writes of the start; $1 says which start.
start_and_unlock() {
    echo "$work/home/Documents" >"$gate"
    app_start TALLIBO_TEST_HOLD_FLUSHES="$gate"
    app_find_window
    xdotool type --window "$window" --delay 60 "$passcode"
    app_wait_for_more 'Lock lifted' 0 "the passcode typed as the window showed never lifted the lock ($1)"
    [ -e "$gate" ] || fail "the disk was let go before the lock lifted ($1)"
    grep -q 'Passcode step shown: kPasscodeViewTypeLogin' "$log" || fail "the lock screen never showed ($1)"
    [ "$(main_thread_flushes)" -eq 0 ] ||
        fail "the window's thread flushed files while it started ($1): $(grep -F '(main thread)' "$log" | grep -v -F "$work/home/Documents")"
}

# Lets the disk go, quits by Ctrl+Q and waits for the end; $1 says which start.
release_and_quit() {
    rm -f "$gate"
    app_press ctrl+q
    app_wait_for_exit "Ctrl+Q ($1)"
    [ "$(main_thread_flushes)" -eq 0 ] ||
        fail "the window's thread flushed files ($1): $(grep -F '(main thread)' "$log" | grep -v -F "$work/home/Documents")"
}

# 1. A new home whose passcode is set, as the Passcode Lock screen sets it.
"$seed" "$passcode" >/dev/null || fail "the passcode could not be seeded"
start_and_unlock "first start"
[ "$(app_count 'Flush held: ')" -ge 1 ] || fail "the disk held nothing: the test shows nothing"
[ ! -e "$reminders" ] || fail "the reminders were on disk while the disk was held"
release_and_quit "first start"
grep -q -E 'Flush made: .*/\.LocalNotifications\.json\.tmp-[0-9-]+$' "$log" ||
    fail "the reminders were not written by the writer's thread"
grep -q -E 'Flush (held|made): .*/Calendar/\.Access\.tmp-[0-9-]+$' "$log" ||
    fail "the calendar's access answer was not written by the writer's thread"
python3 - "$reminders" <<'PY' || fail "the reminders' file does not hold the four reminders"
import json, sys
with open(sys.argv[1]) as f:
    pending = json.load(f)
assert sorted(p["identifier"] for p in pending) == ["AppNotifier1", "AppNotifier2", "AppNotifier3", "AppNotifier4"], pending
PY
stamp=$(stat -c '%i %Y' "$reminders")

# 2. The same day again: the same four reminders are asked for, and the file is left alone.
mv "$log" "$work/first-start.log"
start_and_unlock "second start"
release_and_quit "second start"
grep -q 'LocalNotifications' "$log" && fail "the reminders' file was written again with what it held: $(grep LocalNotifications "$log")"
[ "$(stat -c '%i %Y' "$reminders")" = "$stamp" ] || fail "the reminders' file was replaced"

echo "xvfb slow start: the lock showed at once and took a passcode typed at once while the disk held every" \
    "write; the window's thread flushed nothing outside the store, and a reminders' file that held what was" \
    "asked for was not written again"
