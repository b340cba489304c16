#!/usr/bin/env bash
# shellcheck disable=SC2016 # amounts with their dollar sign in log patterns, not expansions
# A transaction deleted from History on a disk that holds every flush, in a real window: the disk
# is a library preloaded under the app (FsyncGate.cpp) that holds every fsync and fdatasync while
# the gate file exists and writes each down with its thread. With three expenses, History's first
# Delete is answered Ok with the disk held; the delete waits for the disk off the window's thread.
# Meanwhile the Home tab, chosen by keys, reads the store on the window's thread and shows its
# balance card before the disk lets go. Once it does, the store holds the two other expenses.
#
# Used to go wrong: the save held the store's lock while its commit waited for the disk, and Home's
# read on the window's thread waited behind it: the window stopped until the disk was done.
#
# usage: run-xvfb-slow-disk-history.sh <path to tallibo> <path to tallibo-seed-expense> <path to the gate library>
set -euo pipefail

binary=$1
seed=$2
fsync_gate=$(realpath "$3")

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb slow disk history"
xvfb_run_privately 3 "$0" "$@"

app_begin_held_disk
app_log_lines=80
# How many flushes of the store's files the disk has held so far.
store_flushes_held() {
    grep -c -E '^held .*/Documents/PurseApp\.sqlite' "$flushes" 2>/dev/null || true
}

app_first_start
for amount in 1.10 2.20 3.30; do
    "$seed" "$amount" Food | grep -q '^seeded ' || fail "the helper could not add the expense of $amount"
done
app_open TALLIBO_TEST_HOLD_FLUSHES="$gate" TALLIBO_TEST_FSYNC_LOG="$flushes" LD_PRELOAD="$fsync_gate"
app_show_history_tab
app_wait_for_history_rows 3 three
app_deletes_by_tab 20
[ "${#deletes[@]}" -eq 3 ] || fail "Tab met the Delete of ${#deletes[@]} rows, not 3: ${deletes[*]}"
chosen=${deletes[0]}
amount=$(echo "$chosen" | grep -oE '[0-9]+\.[0-9]{2}')
app_tab_to "$chosen" shift+Tab
app_ask_delete "Enter on $chosen asked nothing"
app_tab_to "Ok"

# Ok with the disk held: the delete's flushes wait.
held=$(store_flushes_held)
touch "$gate"
app_press space
for _ in $(seq 600); do
    [ "$(store_flushes_held)" -gt "$held" ] && break
    kill -0 "$pid" 2>/dev/null || fail "tallibo ended while deleting"
    sleep 0.1
done
[ "$(store_flushes_held)" -gt "$held" ] || fail "the disk held none of the store's flushes of the delete: the test shows nothing"

# Home, by keys, while the disk holds the delete: its balance card reads the store on the window's
# thread. (The disk holds each flush up to two minutes; the wait below gives up well before.)
balances=$(app_count 'Balance card shows: Home ')
app_tab_to "Home"
app_press space
app_wait_tenths=300 app_wait_for_more 'Balance card shows: Home ' "$balances" \
    "Home's balance card never showed while the disk held the delete"
[ -f "$gate" ] || fail "the disk was let go before Home showed: the test shows nothing"

rm -f "$gate"
for _ in $(seq 600); do
    [ "$(sqlite3 -cmd '.timeout 30000' "$store" 'SELECT COUNT(*) FROM Expense')" -eq 2 ] && break
    kill -0 "$pid" 2>/dev/null || fail "tallibo ended while the delete was saved"
    sleep 0.1
done
app_settled
app_press ctrl+q
app_wait_for_exit "Ctrl+Q"
no_main_thread_flushes "deleting and quitting"
left=$(app_stored_amounts)
expected=$(echo "1.10 2.20 3.30" | tr ' ' '\n' | grep -v -x -F "$amount" | tr '\n' ' ')
[ "$left" = "$expected" ] || fail "deleting $chosen left [$left] in the store, not [$expected]"
echo "xvfb slow disk history: Home showed its balance while the disk held History's delete; the store holds [$left]"
