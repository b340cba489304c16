#!/usr/bin/env bash
# A backup opened from the desktop, as the file manager opens it, reaches the app on a private X
# server: after `make run` the backup file type and the launcher entry are registered for the user,
# so `gio open` of a .tbk hands it to the running app and, with the app closed, starts it; each
# time the app asks whether to restore it.
#
# usage: run-xvfb-desktop-open.sh <path to tallibo> <path to tallibo-make-backup> <source folder>
set -euo pipefail

binary=$1
make_backup=$2
source_dir=$3

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb desktop open"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_log_lines=60
command -v gio >/dev/null || fail "gio (libglib2.0-bin) is needed to open files as the desktop does"

# The user's desktop folders are the scratch folder's; nothing of the real user's is touched.
export HOME="$work/user" XDG_DATA_HOME="$work/user/data" XDG_CONFIG_HOME="$work/user/config"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
mkdir -p "$HOME"

asked() { grep -c 'Asked to restore an opened backup' "$log" 2>/dev/null || true; }

# Opens $1 as the file manager does and waits for the app's restore question number $2.
open_and_wait_for_question() {
    local file=$1 number=$2
    # Into a file: the program gio starts keeps its output open for as long as it runs.
    gio open "$file" >"$work/gio-open.log" 2>&1 || fail "gio could not open $(basename "$file"): $(cat "$work/gio-open.log")"
    for _ in $(seq 300); do
        [ "$(asked)" -ge "$number" ] && return 0
        sleep 0.1
    done
    fail "opening $(basename "$file") never asked to restore it (question $number)"
}

# Asks the app, which is no child of this script, to close and waits until it has ended.
stop_app() {
    kill -TERM "$pid" 2>/dev/null || fail "the app had ended already $1"
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || { pid=""; return 0; }
        sleep 0.1
    done
    fail "the app did not end $1"
}

# The process id of the app's window, for a start the desktop made.
window_pid() {
    local window
    window=$(xvfb_find_window '^Tallibo$') || fail "the app's window never showed"
    xdotool getwindowpid "$window"
}

app_first_start
"$make_backup" "$work/Trip.tbk" | grep -q '^backup ' || fail "the helper could not make the backup"

# 1. `make run`, as the README starts the app (its build already done), registers it and starts
#    it; a backup opened on the desktop goes to the running app.
build_dir=$(dirname "$(dirname "$binary")")
make -C "$source_dir" --no-print-directory -o build run BUILD_DIR="$build_dir" ARGS='--device "iPhone 6"' \
    >"$work/make-run.log" 2>&1 &
make_pid=$!
pid=$(window_pid)
grep -q '^Registered ' "$work/make-run.log" || fail "make run registered nothing: $(cat "$work/make-run.log")"
handlers=$(gio mime application/tallibobackup 2>&1) || true
[[ "$(head -n 1 <<<"$handlers")" == *": tallibo.desktop" ]] || fail "Tallibo is not the default for backups: $handlers"
open_and_wait_for_question "$work/Trip.tbk" 1
stop_app "after the backup opened in the running app"
wait "$make_pid" || fail "make run failed: $(cat "$work/make-run.log")"

# 2. With the app closed, opening the backup starts it with the file.
open_and_wait_for_question "$work/Trip.tbk" 2
pid=$(window_pid)
stop_app "after a start with the opened backup"

echo "xvfb desktop open: the registered entry opens backups in the running app and in a new start"
