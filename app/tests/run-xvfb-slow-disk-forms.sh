#!/usr/bin/env bash
# shellcheck disable=SC2016 # amounts with their dollar sign in log patterns, not expansions
# Saves from the transfer sheet and from a transaction's editor on a disk that holds every flush,
# in a real window. The disk is a library preloaded under the app (FsyncGate.cpp) that holds every
# fsync and fdatasync while the gate file exists and writes each down with its thread, SQLite's
# syncs of the store among them. In one start with a second account, Cash:
# 1. a transfer of 2.50 from Cash to Home on the sheet (Settings, Utilities, Account Transfer),
#    booked by Ctrl+S with the disk held: the booking waits for the disk, off the window's
#    thread; meanwhile the sheet is not told booked, and the window, resized, draws again. Once the
#    disk lets go the transfer is booked and the sheet closes;
# 2. an expense of 8 booked with the disk free, then opened in History's editor, its amount typed
#    over with 9.25 and saved by Ctrl+S with the disk held: the same as the transfer;
# 3. Ctrl+Q, the disk free.
# The window's thread made no flush at all, held or not; sqlite3 then finds both legs of the
# transfer and the edited amount in the expense's own row.
#
# usage: run-xvfb-slow-disk-forms.sh <path to tallibo> <path to tallibo-seed-transfer> <path to the gate library>
set -euo pipefail

binary=$1
seed=$2
fsync_gate=$(realpath "$3")

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb slow disk forms"
xvfb_run_privately 3 "$0" "$@"

app_begin_held_disk
app_log_lines=80
# How many flushes of the store's files the disk has held so far.
store_flushes_held() {
    grep -c -E '^held .*/Documents/PurseApp\.sqlite' "$flushes" 2>/dev/null || true
}

# With the disk held, presses Ctrl+S, which logs $1 as the save starts and $2 once saved: the save waits for
# the disk while the window, resized to $3 pixels less than its size, draws again; once the disk
# lets go it is saved. $4 says what is saved.
save_on_held_disk() {
    local saving=$1 saved=$2 shrink=$3 what=$4 held before_saved
    held=$(store_flushes_held)
    before_saved=$(app_count "$saved")
    touch "$gate"
    app_press ctrl+s
    for _ in $(seq 600); do
        [ "$(store_flushes_held)" -gt "$held" ] && break
        kill -0 "$pid" 2>/dev/null || fail "tallibo ended while saving $what"
        sleep 0.1
    done
    [ "$(store_flushes_held)" -gt "$held" ] || fail "the disk held none of the store's flushes of $what: the test shows nothing"
    no_main_thread_flushes "saving $what"
    app_wait_for_more "$saving" 0 "the screen never said it was saving $what"
    [ "$(app_count "$saved")" -eq "$before_saved" ] || fail "$what was told saved before the disk took it"
    app_mark_frames
    xdotool windowsize "$window" $((WIDTH - shrink)) $((HEIGHT - shrink)) || fail "xdotool could not resize the window"
    app_settled "a resize while $what waited for the disk"
    [ "$(app_count "$saved")" -eq "$before_saved" ] || fail "$what was told saved before the disk took it"
    rm -f "$gate"
    app_wait_for_more "$saved" "$before_saved" "$what was never saved once the disk let go"
    app_settled
    no_main_thread_flushes "once $what was saved"
}

# A first start makes the store and Home; the helper adds Cash (with a transfer of 10 to it).
app_first_start
"$seed" 10 Cash | grep -q '^seeded transfer ' || fail "the helper could not add the account Cash"
app_open TALLIBO_TEST_HOLD_FLUSHES="$gate" TALLIBO_TEST_FSYNC_LOG="$flushes" LD_PRELOAD="$fsync_gate"
no_main_thread_flushes "at the start"

# 1. The transfer: From Cash, To Home, Amount 2.50, booked by Ctrl+S on the held disk.
app_open_transfer_sheet
app_fill_transfer_sheet 2.50
save_on_held_disk 'Account transfer saving' 'Account transfer booked' 40 "the transfer"

# 2. An expense of 8, the newest row, edited to 9.25 in History's editor on the held disk.
app_book 8 'Add screen saved: '
edited=$(sqlite3 -cmd '.timeout 30000' "$store" "SELECT _id FROM Expense WHERE CAST(amount AS REAL) = 8")
[ -n "$edited" ] || fail "the store holds no expense of 8.00 to edit"
message="Ctrl+F never opened History's search" app_press_for 'History search editing' ctrl+f
app_settled
app_tab_to "Transactions"
message="Enter on the newest row opened no editor" app_press_for 'Edit popup shown: Edit Expense' Return
app_settled
app_tab_to "Edit Expense"
message="Space on the Amount row opened no popup" app_press_for 'Amount popup opened' space
app_settled
app_type "9.25" 120
message="Enter never kept the amount typed over" app_press_for 'Amount row shows: \$9\.25' Return
app_settled
save_on_held_disk 'Edit popup saving: Edit Expense' 'Edit popup saved: Edit Expense' 80 "the edit"

# 3. Ctrl+Q with the disk free.
app_press ctrl+q
app_wait_for_exit "Ctrl+Q"
no_main_thread_flushes "at the close"

legs=$(sqlite3 -separator '|' "$store" "SELECT 'expense', a.name, printf('%.2f', t.amount)
        FROM Expense t JOIN Account a ON t.account = a.rowid WHERE t.category = 'Account Transfer' AND CAST(t.amount AS REAL) <> 10
    UNION ALL SELECT 'income', a.name, printf('%.2f', t.amount)
        FROM Income t JOIN Account a ON t.account = a.rowid WHERE t.category = 'Account Transfer' AND CAST(t.amount AS REAL) <> 10" | tr '\n' ';')
[ "$legs" = "expense|Cash|2.50;income|Home|2.50;" ] || fail "the transfer was booked as [$legs]"
[ "$(sqlite3 "$store" "SELECT printf('%.2f', amount) FROM Expense WHERE _id = $edited")" = "9.25" ] \
    || fail "the edit was not saved in the row it opened"
[ "$(sqlite3 "$store" "SELECT COUNT(*) FROM Expense WHERE category <> 'Account Transfer'")" = "1" ] \
    || fail "the edit left a copy of the expense"

echo "xvfb slow disk forms: the transfer sheet and the editor saved on a held disk while the window drew;" \
    "the window's thread flushed nothing; the store holds the transfer and the edit"
