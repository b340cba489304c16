#!/usr/bin/env bash
# Another copy's store log beside the store, in a real window on a private X server: store A,
# closed cleanly with 100 expenses, gets the write-ahead log (and shared memory) of a copy B that
# holds 150 other expenses. The app starts on A's rows alone, tells the user that the log was set
# aside and where, and the log lies there as it was; nothing of B reaches A, also after the close.
#
# usage: run-xvfb-foreign-log.sh <path to tallibo> <path to tallibo-seed-expense>
set -euo pipefail

binary=$1
seed=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb foreign log"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_log_lines=60
pixels="$(dirname "${BASH_SOURCE[0]}")/../../scripts/xwd-pixels.py"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# The expenses of a store by category: "Food 100" or "Food 100, Rent 150".
expenses() {
    sqlite3 "$1" "SELECT group_concat(category || ' ' || n, ', ') FROM (SELECT category, COUNT(*) AS n FROM Expense GROUP BY category ORDER BY category)"
}

# 1. A first start makes the store; copy B starts as a copy of it in a home of its own. Each gets
#    its expenses through the store's API, which closes the store cleanly (its marker valid).
app_first_start
other="$work/other"
mkdir -p "$other/Documents"
cp "$store" "$other/Documents/PurseApp.sqlite"
"$seed" 12.5 Food 100 | grep -q '^seeded ' || fail "store A could not be seeded"
TALLIBO_HOME="$other" "$seed" 7 Rent 150 | grep -q '^seeded ' || fail "copy B could not be seeded"
[ -f "$store-closed" ] || fail "store A was not closed cleanly"
[ ! -e "$store-wal" ] || fail "store A was left with a log"
[ "$(expenses "$store")" = "Food 100" ] || fail "store A holds $(expenses "$store")"

# 2. B's rows all into its log: a VACUUM in WAL mode writes every page there. The log and the
#    shared memory are taken while B is open, as a copy of a running store would be.
python3 - "$other/Documents/PurseApp.sqlite" "$store" <<'PY'
import shutil, sqlite3, sys
source, target = sys.argv[1], sys.argv[2]
connection = sqlite3.connect(source, isolation_level=None)
connection.execute("PRAGMA wal_autocheckpoint = 0")
connection.execute("VACUUM")
shutil.copy(source + "-wal", target + "-wal")
shutil.copy(source + "-shm", target + "-shm")
shutil.copy(source + "-wal", target + ".other-log")
connection.close()
PY
[ -s "$store-wal" ] || fail "B's log holds nothing"
# What the log would make of A: B's rows.
mkdir -p "$work/replayed"
cp "$store" "$work/replayed/PurseApp.sqlite"
cp "$store-wal" "$work/replayed/PurseApp.sqlite-wal"
[ "$(expenses "$work/replayed/PurseApp.sqlite")" = "Rent 150" ] || fail "B's log would not replace A's rows"
mv "$store.other-log" "$work/other-log"

# 3. The start: A's rows, the log set aside where the user is told, and the alert on screen.
app_open
told=$(xvfb_wait_for_line "$log" 'was set aside unread as ' 300) || fail "nobody was told of the log"
aside=${told##*was set aside unread as }
[ -f "$aside" ] || fail "the log is not where the user was told: $aside"
cmp -s "$aside" "$work/other-log" || fail "the set-aside log is not B's log as it was"
case "$aside" in "$work/home/Documents/PurseApp.sqlite-wal.set-aside-"*) ;; *) fail "the log went to $aside" ;; esac
[ "$(expenses "$store")" = "Food 100" ] || fail "the running app's store holds $(expenses "$store")"
xvfb_wait_for_line "$log" 'Message shown: Changes Set Aside' 600 >/dev/null || fail "the message never came up"
# Its picture, for whoever looks.
app_settled_after 'Message shown: Changes Set Aside'
xwd -silent -id "$window" -out "$work/window.xwd" || fail "xwd could not dump the window"
"$pixels" "$work/window.xwd" png "${TMPDIR:-/tmp}/xvfb-foreign-log.png" || true

# 4. The close folds A's own log into A: still A's rows, and B's log stays aside.
app_stop "after a close request"
[ "$(expenses "$store")" = "Food 100" ] || fail "after the close the store holds $(expenses "$store")"
[ ! -e "$store-wal" ] || fail "a log was left after the close"
[ -f "$aside" ] || fail "the set-aside log went at the close"
echo "xvfb foreign log: A kept its 100 expenses; B's log (150 rows) was set aside as $(basename "$aside") and the user told"
