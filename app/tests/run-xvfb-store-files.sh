#!/usr/bin/env bash
# shellcheck disable=SC2016 # amounts with their dollar sign, not expansions
# The store's files judged as a whole, in a real window on a private X server, with the store read
# afterwards.
# Each app killed here is killed between its commits and their folds into the file
# (TALLIBO_TEST_KEEP_COMMITS_IN_LOG keeps them in its log, as such a kill leaves them).
# 1. The store's own older log. 11 is booked and the store closed; the app books 33 and is killed,
#    and its log is copied away; the next start replays it, the app books 44 and closes. The old
#    log is put back, and the marker of the clean close no longer holds: the store was touched, the
#    marker removed, or the home copied with `cp -a`. Each start keeps 11, 33 and 44, sets the old
#    log aside and tells the user, saying the data is as it was last saved.
# 2. A store copied in with its own log: home B's app books 25 and is killed (its store and its
#    rows are all in its log); B's store and log are copied over A's, which closed cleanly. The
#    start opens B's rows, sets nothing aside, and they are what is on disk after the close.
# 3. A log that cannot be judged: the log of a killed session with no store file beside it. The
#    start says the data could not be opened; the log stays as it was and no store is made.
#
# usage: run-xvfb-store-files.sh <path to tallibo> <path to tallibo-seed-expense>
set -euo pipefail

binary=$1
seed=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb store files"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_log_lines=60
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# The amounts of a store's expenses, in order: "11 33 44".
amounts() {
    sqlite3 "$1" "SELECT group_concat(amount, ' ') FROM (SELECT CAST(amount AS INTEGER) AS amount FROM Expense ORDER BY 1)"
}

# Each start writes a log of its own, so that a line of an earlier start is not taken for its own.
fresh_log() {
    [ ! -f "$log" ] || mv "$log" "$log.$app_starts"
}

# Books an expense of $1 through the Add screen, as a user does.
add_expense() {
    app_add_expense_by_clicks "$1"
}

# 1. 11 booked and closed; 33 booked by the app, killed, its log kept; replayed; 44 booked, closed.
app_first_start
"$seed" 11 Food 1 | grep -q '^seeded ' || fail "the store could not be seeded"
fresh_log
app_open TALLIBO_TEST_KEEP_COMMITS_IN_LOG=1
app_wait_for_balance '-$11.00' "with the seeded expense"
add_expense 33
app_wait_for_balance '-$44.00' "after 33"
app_kill
[ -s "$store-wal" ] || fail "the killed app left no log"
cp "$store-wal" "$work/old-log"
fresh_log
app_open
app_wait_for_balance '-$44.00' "after the replay"
! grep -q 'set aside unread' "$log" || fail "the app's own log was set aside after the kill"
add_expense 44
app_wait_for_balance '-$88.00' "after 44"
app_stop "after 44"
[ "$(amounts "$store")" = "11 33 44" ] || fail "after the close the store holds $(amounts "$store")"
[ -f "$store-closed" ] || fail "the close left no marker"

# The old log back, and the marker of the clean close made to fail in each way a user's tools do.
for change in touch "marker removed" "home copied"; do
    cp "$work/old-log" "$store-wal"
    case $change in
    touch) touch "$store" ;;
    "marker removed") rm "$store-closed" ;;
    "home copied")
        mv "$work/home" "$work/home-before-copy"
        cp -a "$work/home-before-copy" "$work/home"
        rm -rf "$work/home-before-copy"
        ;;
    esac
    fresh_log
    app_open
    told=$(xvfb_wait_for_line "$log" 'set aside unread as ' 300) || fail "nobody was told of the old log ($change)"
    aside=${told##*set aside unread as }
    cmp -s "$aside" "$work/old-log" || fail "the set-aside file is not the old log as it was ($change)"
    xvfb_wait_for_line "$log" 'Message shown: Changes Set Aside: .*Your data is as it was last saved here\.' 100 \
        >/dev/null || fail "the message never said the old log was set aside and the data is as last saved ($change)"
    app_wait_for_balance '-$88.00' "with the old log put back ($change)"
    app_stop "with the old log put back ($change)"
    [ "$(amounts "$store")" = "11 33 44" ] || fail "with the old log put back ($change) the store holds $(amounts "$store")"
done

# 2. Home B: a first start, 25 booked by the app, killed: B's rows and tables are in its log.
home_a="$work/home"
log_a=$log
other="$work/other"
log="$other/Logs/tallibo.log"
app_open TALLIBO_HOME="$other" TALLIBO_TEST_KEEP_COMMITS_IN_LOG=1
app_wait_for_balance '$0.00' "in home B"
add_expense 25
app_wait_for_balance '-$25.00' "in home B after 25"
app_kill
b_store="$other/Documents/PurseApp.sqlite"
[ -s "$b_store-wal" ] || fail "B's killed app left no log"
mkdir -p "$work/pair" "$work/main-alone"
cp "$b_store" "$b_store-wal" "$work/pair/"
cp "$b_store" "$work/main-alone/"
[ "$(amounts "$work/pair/PurseApp.sqlite")" = "25" ] || fail "B's store and log do not read as B's rows"
[ -z "$(sqlite3 "$work/main-alone/PurseApp.sqlite" "SELECT name FROM sqlite_schema")" ] ||
    fail "B's store file holds tables of its own: the case needs them all in the log"
log=$log_a
cp -a "$b_store" "$b_store-wal" "$home_a/Documents/"
rm -f "$home_a/Documents/PurseApp.sqlite-shm"
fresh_log
app_open
app_wait_for_balance '-$25.00' "with B's store and log copied in"
! grep -q 'set aside unread' "$log" || fail "B's own log was set aside beside B's store"
app_stop "with B's store copied in"
[ "$(amounts "$store")" = "25" ] || fail "after the close the store holds $(amounts "$store"), not B's 25"

# 3. A killed session's log with no store file beside it.
fresh_log
app_open TALLIBO_TEST_KEEP_COMMITS_IN_LOG=1
add_expense 9
app_wait_for_balance '-$34.00' "after 9"
app_kill
[ -s "$store-wal" ] || fail "the killed app left no log"
rm -f "$store-shm"
mv "$store" "$work/store-moved-away"
cp "$store-wal" "$work/lone-log"
fresh_log
app_start
xvfb_wait_for_line "$log" 'Message shown: Error: Your data could not be opened\. The data file was left as it is\.' 300 \
    >/dev/null || fail "the app never said the data could not be opened"
xvfb_stop_program || true
cmp -s "$store-wal" "$work/lone-log" || fail "the log without its store was not left as it was"
[ ! -e "$store" ] || fail "a store file was made beside the lone log: $(amounts "$store")"
grep -q 'there is no store file' "$log" || fail "the log does not say why the store was refused"
echo "xvfb store files: the old log was set aside and told after a touch, a removed marker and a copied home" \
    "(11 33 44 kept); B's store copied in with its log opened with its rows; a log without its store was refused" \
    "and left as it was"
