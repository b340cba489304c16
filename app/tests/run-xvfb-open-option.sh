#!/usr/bin/env bash
# A backup opened by `tallibo --open=FILE`, in a real window on a private X server: the app asks
# and, after "Yes", restores it (the deleted account comes back with its expense), as
# `tallibo --open FILE` does; a second start hands either spelling to the running app, which asks
# again. The spelling with "=" used to pass the check of the arguments and then be ignored: the app
# started and never opened the file, without a word.
#
# usage: run-xvfb-open-option.sh <path to tallibo> <path to tallibo-make-backup>
set -euo pipefail

binary=$1
make_backup=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb open option"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_log_lines=80
# The alert's buttons on the phone layout: "Yes" (right half of the two-button row) and the
# single "Ok" of the outcome alert, in window points.
yes_x=255
yes_y=376
ok_x=187
ok_y=363

count() { grep -c -E "$1" "$log" 2>/dev/null || true; }

# Waits until the log holds more than $2 lines matching $1.
wait_for_count() {
    local pattern=$1 before=$2
    for _ in $(seq 600); do
        [ "$(count "$pattern")" -gt "$before" ] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

trips() { sqlite3 "$store" "SELECT COUNT(*) FROM Account WHERE name = 'Trip'"; }

# Answers the restore question the latest opening ($1 says which) asked with "Yes", waits for the
# restore to succeed and closes its alert. $2: the questions asked before it.
restore_after_question() {
    local which=$1 asked=$2
    local restored closed x y
    restored=$(count 'Restore successful')
    closed=$(count 'Restore alert closed')
    wait_for_count 'Asked to restore an opened backup' "$asked" || fail "$which: no question, the file was not opened"
    app_settled_after 'Asked to restore an opened backup'
    app_click_until "$yes_x" "$yes_y" 'Restore confirmed' "$which: Yes could not be clicked"
    wait_for_count 'Restore successful' "$restored" || fail "$which: the restore did not succeed"
    app_settled_after 'Restore successful'
    # The alert closes with the click: one that comes late would land on the screen beneath.
    read -r x y <<<"$(app_at "$ok_x" "$ok_y")"
    for _ in 1 2 3 4 5; do
        xvfb_pointer_at "$window" "$x" "$y" click 1 || true
        wait_for_count 'Restore alert closed' "$closed" && break
    done
    [ "$(count 'Restore alert closed')" -gt "$closed" ] || fail "$which: the outcome alert could not be closed"
}

export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# 1. A first start makes the store; then, with the app closed, a backup holding "Trip" is made
#    (in a folder whose name has a space) and "Trip" deleted again.
app_first_start
mkdir -p "$work/my backups"
backup="$work/my backups/Trip.tbk"
"$make_backup" "$backup" | grep -q '^backup ' || fail "the helper could not make the backup"
[ "$(trips)" -eq 0 ] || fail "Trip was not deleted"

# 2. The first start with --open=FILE asks, and "Yes" restores the backup.
app_start "--open=$backup"
app_find_window
restore_after_question "--open=FILE" 0
[ "$(trips)" -eq 1 ] || fail "--open=FILE: Trip did not come back"
[ "$(sqlite3 "$store" "SELECT COUNT(*) FROM Expense WHERE amount = 42.5 AND category = 'Food'")" -eq 1 ] \
    || fail "--open=FILE: Trip's expense did not come back"
[ -z "$(ls -A "$work/home/Documents/Inbox" 2>/dev/null)" ] || fail "--open=FILE: the Inbox copy was left"
[ -e "$backup" ] || fail "--open=FILE: the user's own file was removed"

# 3. Second starts hand either spelling to the running app, which asks for each.
for spelling in "--open=" "--open"; do
    asked=$(count 'Asked to restore an opened backup')
    if [ "$spelling" = "--open=" ]; then
        timeout 60 "$binary" "--open=$backup" || fail "the second start with --open= failed"
    else
        timeout 60 "$binary" --open "$backup" || fail "the second start with --open failed"
    fi
    restore_after_question "a second start with $spelling" "$asked"
done
[ "$(trips)" -eq 1 ] || fail "restoring the same backup again made a second Trip"
[ "$(count 'Asked to restore an opened backup')" -eq 3 ] || fail "not every opening asked once"

app_stop "after a close request"
echo "xvfb open option: --open=FILE restored the backup at a first start, and both spellings reached the running app"
