#!/usr/bin/env bash
# A start on a disk that holds every flush, the store's among them, in a real window, with the
# passcode lock on. The disk is a library preloaded under the app (FsyncGate.cpp) that holds every
# fsync and fdatasync while the gate file exists (TALLIBO_TEST_HOLD_FLUSHES) and writes each down
# with its thread, whoever makes it: SQLite's syncs of the store, its log and its folder as well as
# the app's own files.
# 1. the first start of a new home, which makes the store and its default account: the lock screen
#    is up in the first frame, and a passcode typed the moment the window shows lifts it while
#    every file the start writes (the store and its record, the settings, the reminders, the
#    calendar's access answer) still waits for the disk. Once the disk lets go, the screens behind
#    the lock are built on the opened store, with the default account; the reminders are on disk,
#    written by the writer's thread, and Ctrl+Q ends the app. The window's thread made no flush at
#    all, held or not;
# 2. a second start on the same day, the disk held again: the lock takes the passcode at once as
#    before, and the reminders' file, which already holds the reminders that start asks for, is
#    not written at all.
#
# usage: run-xvfb-slow-start.sh <path to tallibo> <path to tallibo-seed-passcode> <path to the gate library>
set -euo pipefail

binary=$1
seed=$2
fsync_gate=$(realpath "$3")

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb slow start"
xvfb_run_privately 3 "$0" "$@"

app_begin_held_disk
app_log_lines=80
passcode=4827
reminders="$work/home/Preferences/LocalNotifications.json"

# Starts the app on the held disk, types the passcode the moment the window shows, and waits for
# the lock to lift while the disk still holds the writes of the start; $1 says which start.
start_and_unlock() {
    touch "$gate"
    app_start TALLIBO_TEST_HOLD_FLUSHES="$gate" TALLIBO_TEST_FSYNC_LOG="$flushes" LD_PRELOAD="$fsync_gate"
    app_find_window
    xdotool type --window "$window" --delay 60 "$passcode"
    app_wait_for_more 'Lock lifted' 0 "the passcode typed as the window showed never lifted the lock ($1)"
    [ -e "$gate" ] || fail "the disk was let go before the lock lifted ($1)"
    grep -q 'Passcode step shown: kPasscodeViewTypeLogin' "$log" || fail "the lock screen never showed ($1)"
    no_main_thread_flushes "while it started: $1"
}

# Lets the disk go, waits for the screens behind the lock, quits by Ctrl+Q and waits for the end;
# $1 says which start.
release_and_quit() {
    rm -f "$gate"
    app_wait_for_more 'Screens built behind the lock' 0 "the screens were never built once the disk let go ($1)"
    app_press ctrl+q
    app_wait_for_exit "Ctrl+Q ($1)"
    no_main_thread_flushes "$1"
}

# 1. A new home whose passcode is set, as the Passcode Lock screen sets it.
"$seed" "$passcode" >/dev/null || fail "the passcode could not be seeded"
start_and_unlock "first start"
grep -q '^held .*/Documents/PurseApp\.sqlite' "$flushes" || fail "the disk held none of the store's flushes: the test shows nothing"
[ "$(app_count 'Screens built behind the lock')" -eq 0 ] || fail "the screens were built before the disk let the new store go"
[ "$(app_count 'Flush held: ')" -ge 1 ] || fail "the disk held nothing: the test shows nothing"
[ ! -e "$reminders" ] || fail "the reminders were on disk while the disk was held"
release_and_quit "first start"
[ "$(sqlite3 "$work/home/Documents/PurseApp.sqlite" "select name from Account")" = "Home" ] ||
    fail "the first start did not save the default account"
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
mv "$flushes" "$work/first-start.flushes"
start_and_unlock "second start"
release_and_quit "second start"
grep -q 'LocalNotifications' "$log" && fail "the reminders' file was written again with what it held: $(grep LocalNotifications "$log")"
[ "$(stat -c '%i %Y' "$reminders")" = "$stamp" ] || fail "the reminders' file was replaced"

echo "xvfb slow start: the lock showed at once and took a passcode typed at once while the disk held every" \
    "write; the window's thread flushed nothing, and a reminders' file that held what was" \
    "asked for was not written again"
