#!/usr/bin/env bash
# shellcheck disable=SC2016 # amounts with their dollar sign, not expansions
# The data file's files changed under the running app by another program, in a real window on a
# private X server, with mv, rm and sqlite3 as that program and the store read afterwards. Both
# used to lose saves that the app reported as done.
# 1. Another program renames another store over Documents/PurseApp.sqlite (as a sync tool or a
#    restore from a copy does). A save by keys right after it is either refused in words that say
#    so, or made in the new file; Home's balance card shows the new file's figures; after the quit
#    the file at the path holds the other program's row and the app's save exactly once.
# 2. Another program removes PurseApp.sqlite-wal and -shm (taking them for temporary files). A save
#    by keys, then a crash (kill -9): after the restart the store holds every save the app
#    reported, once.
#
# usage: run-xvfb-data-file-swapped.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb data file swapped"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_log_lines=80
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# The amounts of the store's expenses with their categories, in order: "7 Food, 40 Other program".
expenses() {
    sqlite3 "$store" "SELECT group_concat(amount || ' ' || category, ', ') FROM
        (SELECT CAST(amount AS INTEGER) AS amount, category FROM Expense ORDER BY 1, 2)"
}

# 1. The store renamed over by another program's.
app_first_start
other="$work/other.sqlite"
cp "$store" "$other"
sqlite3 "$other" "INSERT INTO Expense (amount, category, date, account)
    SELECT '40', 'Other program', strftime('%s', 'now') - 3600, _id FROM Account WHERE isDefault = 1" ||
    fail "the other program's store could not be made"
app_open
app_wait_for_balance '$0.00' "at the start"
app_book 11 'Add screen saved: '
app_wait_for_balance '-$11.00' "after booking 11"
category=$(sqlite3 "$store" "SELECT category FROM Expense WHERE CAST(amount AS INTEGER) = 11")
mv "$other" "$store"
replaced='Message shown: .*Your data file was replaced by another program, so this transaction was not saved\. Tallibo now shows what the new file holds\.'
# Refused in words, the form keeping what was typed for the next Ctrl+S to save in the new file,
# or made in the new file at once.
app_book_despite_refusal 7 "$replaced"
if [ "$app_refused" -eq 1 ]; then
    outcome="refused in words, then saved"
else
    outcome="made in the new file"
fi
app_wait_for_balance '-$47.00' "the new file's 40 and the app's 7"
app_stop "after the store was replaced"
[ "$(expenses)" = "7 $category, 40 Other program" ] ||
    fail "the file at the path holds [$(expenses)], not the other program's 40 and the app's 7 once"
[ "$(app_count 'Add screen saved: ')" -eq 2 ] || fail "the app reported $(app_count 'Add screen saved: ') saves, not 2"

# 2. The log and its shared memory removed by another program, a save, then a crash.
app_open
app_wait_for_balance '-$47.00' "at the restart"
app_book 5 'Add screen saved: '
app_wait_for_balance '-$52.00' "after booking 5"
# The store follows its folder: once the log has gone it may fold it in and drop its shared memory
# before the second name is reached, so what is gone by then is not missed.
rm -f "$store-wal" "$store-shm"
app_book 3 'Add screen saved: '
app_wait_for_balance '-$55.00' "after booking 3"
app_kill
app_open
app_wait_for_balance '-$55.00' "after the crash"
app_stop "after the crash"
[ "$(expenses)" = "3 $category, 5 $category, 7 $category, 40 Other program" ] ||
    fail "after the crash the store holds [$(expenses)], not every save the app reported, once"
echo "xvfb data file swapped: a store renamed over the open one was taken up (the save met there was $outcome); a removed log lost no save through a crash"
