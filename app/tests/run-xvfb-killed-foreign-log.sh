#!/usr/bin/env bash
# shellcheck disable=SC2016 # amounts with their dollar sign, not expansions
# Store logs after a crash, in a real window on a private X server. Without the marker of a clean
# close, a log that followed from the store used to be replayed over it whoever wrote it: another
# copy's log put A's rows out for its own, without a word.
# 1. Store A holds 100 expenses of 12.50; the app adds one of 7 and is killed between the commit
#    and the commit's fold into the file (TALLIBO_TEST_KEEP_COMMITS_IN_LOG keeps the app's commits
#    in its log, as such a kill leaves them): its own log is replayed at the next start, nothing is
#    set aside, and the balance shows all 101 rows.
# 2. A copy B of A goes its own way (150 expenses of 7, all in its log). The app is started on A
#    and killed, and B's log is put in the place of A's: the next start sets it aside unread and
#    says where, A's rows and balance are as they were, and nothing of B reaches A, also after the
#    close.
#
# usage: run-xvfb-killed-foreign-log.sh <path to tallibo> <path to tallibo-seed-expense>
set -euo pipefail

binary=$1
seed=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb killed foreign log"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_log_lines=60
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# The expenses of a store by category: "Food 100" or "Food 100, Rent 150".
expenses() {
    sqlite3 "$1" "SELECT group_concat(category || ' ' || n, ', ') FROM (SELECT category, COUNT(*) AS n FROM Expense GROUP BY category ORDER BY category)"
}

# 1. A with 100 expenses, then one of the app's own, killed: replayed, nothing set aside.
app_first_start
"$seed" 12.5 Food 100 | grep -q '^seeded ' || fail "store A could not be seeded"
app_open TALLIBO_TEST_KEEP_COMMITS_IN_LOG=1
app_wait_for_balance '-$1,250.00' "with the seeded expenses"
app_add_expense_by_clicks 7
app_wait_for_balance '-$1,257.00' "after the app's own expense"
app_kill
[ -s "$store-wal" ] || fail "the killed app left no log"
[ ! -e "$store-closed" ] || fail "the killed app left a marker of a clean close"
app_open
app_wait_for_balance '-$1,257.00' "after the kill"
[ -z "$(ls "$store"-wal.set-aside-* 2>/dev/null)" ] || fail "the app's own log was set aside"
! grep -q 'was set aside unread as ' "$log" || fail "the user was told of a log set aside"
app_stop "after the replay"
[ "$(sqlite3 "$store" "SELECT COUNT(*) FROM Expense")" = "101" ] || fail "after the replay the store holds $(expenses "$store")"

# 2. Copy B of A in a home of its own, with 150 expenses of its own, all of its pages in its log
#    (a VACUUM in WAL mode writes every page there), taken while B is open.
other="$work/other"
mkdir -p "$other/Documents"
cp "$store" "$other/Documents/PurseApp.sqlite"
TALLIBO_HOME="$other" "$seed" 7 Rent 150 | grep -q '^seeded ' || fail "copy B could not be seeded"
python3 - "$other/Documents/PurseApp.sqlite" "$work/other-log" <<'PY'
import shutil, sqlite3, sys
source, target = sys.argv[1], sys.argv[2]
connection = sqlite3.connect(source, isolation_level=None)
connection.execute("PRAGMA wal_autocheckpoint = 0")
connection.execute("VACUUM")
shutil.copy(source + "-wal", target)
connection.close()
PY
[ -s "$work/other-log" ] || fail "B's log holds nothing"
before=$(expenses "$store")

# A started and killed; B's log in the place of A's, with no shared memory.
app_open
app_wait_for_balance '-$1,257.00' "before the second kill"
app_kill
cp "$work/other-log" "$store-wal"
rm -f "$store-shm"
mkdir -p "$work/replayed"
cp "$store" "$work/replayed/PurseApp.sqlite"
cp "$store-wal" "$work/replayed/PurseApp.sqlite-wal"
[ "$(expenses "$work/replayed/PurseApp.sqlite")" != "$before" ] || fail "B's log would change nothing in A"

app_open
told=$(xvfb_wait_for_line "$log" 'was set aside unread as ' 300) || fail "nobody was told of the log"
aside=${told##*was set aside unread as }
[ -f "$aside" ] || fail "the log is not where the user was told: $aside"
cmp -s "$aside" "$work/other-log" || fail "the set-aside log is not B's log as it was"
xvfb_wait_for_line "$log" 'Message shown: Changes Set Aside' 600 >/dev/null || fail "the message never came up"
app_wait_for_balance '-$1,257.00' "after B's log was set aside"
[ "$(expenses "$store")" = "$before" ] || fail "the running app's store holds $(expenses "$store"), not $before"
app_stop "after the set-aside"
[ "$(expenses "$store")" = "$before" ] || fail "after the close the store holds $(expenses "$store"), not $before"
echo "xvfb killed foreign log: A's own log was replayed after a kill; B's log beside the killed A was set aside" \
    "as $(basename "$aside") and the user told; A kept its rows ($before) and its balance"
