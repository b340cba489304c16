#!/usr/bin/env bash
# shellcheck disable=SC2016 # amounts with their dollar sign, not expansions
# Another program separates the app's store file from its log, in a real window on a private X
# server, with mv, mkdir, rm and sqlite3 as that program and the store read afterwards; one case a
# run. Each used to lose saves the app had told as saved, which lived only in the store's log:
#
# moved:   an expense of 21 saved, another program moves PurseApp.sqlite away and puts a folder in
#          its place, the app sees it, Ctrl+Q, and the file is moved back: the next start has 21.
#          Then 22 saved, the file moved away and 64 KiB of random bytes put in its place, the file
#          put back, the app sees both, and it is killed (kill -9): the next start has 22.
#          Then, with another program's read in the way, so that a save stays in the store's log
#          until the store itself folds it into the file it holds: 23 saved, the file moved away
#          and a folder put in its place, the read ended, Ctrl+Q, and the file moved back: it holds
#          23 (folded at the close). 24 saved, the read ended, the file moved away and a folder put
#          in its place, the app sees it and is killed, and the file moved back: it holds 24
#          (folded as the app saw the file go).
# renamed: 61, 62 and 63 saved; another program renames a copy of the store file, with a row of its
#          own ("Outside"), over the path, and sqlite3 opens the path at once: it counts the copy's
#          rows, no more (the app's log is not merged into it), and the file stays whole. A save of
#          64 right after it is made in the new file or refused in words; after Ctrl+Q the file at
#          the path holds Outside and every save the app told as saved, once.
# removed: 31 saved, another program removes PurseApp.sqlite-wal, and the app is killed at once;
#          then 32 saved, the log and its shared memory removed, 33 saved, and the app killed: the
#          next start has every save told as saved, once. Then 34 saved, the app stopped (SIGSTOP)
#          so that it cannot see the log go before the crash, the log removed, and the app killed:
#          the file holds 34, which it had before the save was told.
# removed-after-read:
#          another program's read keeps a save in the store's log, and ends; the log is then
#          removed, and the app is killed as soon as its folder watch has followed the change,
#          before its next look (no save, no key in between): the store folded the removed log
#          into its file as it saw it go, so the file holds the save. Three times: 41, 42 and 43.
#          (A kill that comes before the watch could see the log go is not waited out: the save
#          lives only in that log then, which the crash takes with it.)
#
# usage: run-xvfb-store-separated.sh <path to tallibo> <moved|renamed|removed>
set -euo pipefail

binary=$1
case=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb store separated ($case)"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_log_lines=80

# The integer amounts of the expenses in the store file $1 (the store when not given), in order:
# "21,22".
amounts() {
    sqlite3 "${1:-$store}" "SELECT group_concat(amount, ',') FROM
        (SELECT CAST(amount AS INTEGER) AS amount FROM Expense ORDER BY 1)"
}

# Waits for one more line matching $1 than there were at the mark $2, the app's own words that it
# followed another program's change; fails with $3.
followed() {
    app_wait_for_more "$1" "$2" "$3"
}

# Quits by Ctrl+Q, as the user does, and waits for the app to end with status 0.
quit() {
    app_press ctrl+q
    app_wait_for_exit "Ctrl+Q ($1)"
}

# Another program in the middle of a read of the store: sqlite3 reading its statements from a pipe,
# its read begun until reader_end. SQLite keeps every page that read may need where it is, so the
# commits the app makes meanwhile stay in the store's log.
reader_begin() {
    sqlite_session_begin reader "BEGIN; SELECT 'reading ' || count(*) FROM Expense;" 'reading'
    reader=$sqlite_pid
}

# Ends the read and the reader (the app, still open, keeps it from folding the log on its way out).
reader_end() {
    echo "COMMIT;" >&7
    exec 7>&-
    wait "$reader" || fail "the reader could not end its read: $(cat "$work/reader.out")"
}

# Fails unless the store's log holds the last save (the reader kept it from the file); $1 says which.
in_log() {
    [ "$(stat -c %s "$store-wal" 2>/dev/null || echo 0)" -gt 0 ] ||
        fail "the reader was expected to keep $1 in the store's log, which is empty"
}

displaced='Store .* was replaced by another program with one that cannot be opened'
own_again='Store .* is its own file again'

case $case in
moved)
    app_first_start
    app_open
    app_book 21 'Add screen saved: '
    # Another program moves the file away and puts a folder in its place; the user quits.
    seen=$(app_count "$displaced")
    mv "$store" "$work/away.sqlite"
    mkdir "$store"
    followed "$displaced" "$seen" "the app never saw its file go"
    quit "with a folder at the path"
    rmdir "$store"
    mv "$work/away.sqlite" "$store"
    [ "$(amounts)" = "21" ] || fail "the file moved back holds [$(amounts)], not the 21 told as saved"

    # The same with random bytes in its place, the file put back, and a crash.
    app_open
    app_book 22 'Add screen saved: '
    seen=$(app_count "$displaced")
    mv "$store" "$work/away.sqlite"
    head -c 65536 /dev/urandom >"$store"
    followed "$displaced" "$seen" "the app never saw its file replaced by random bytes"
    back=$(app_count "$own_again")
    rm "$store"
    mv "$work/away.sqlite" "$store"
    followed "$own_again" "$back" "the app never saw its file come back"
    app_kill
    app_open
    app_wait_for_balance '-$43.00' "after the crash"
    quit "after the crash"
    [ "$(amounts)" = "21,22" ] || fail "after the crash the store holds [$(amounts)], not 21 and 22"

    # A read of another program keeps 23 in the log as the file goes, and ends before the quit:
    # the quit folds it into the file the store holds.
    app_open
    reader_begin
    app_book 23 'Add screen saved: '
    in_log 23
    seen=$(app_count "$displaced")
    mv "$store" "$work/away.sqlite"
    mkdir "$store"
    followed "$displaced" "$seen" "the app never saw its file go (with a read in the way)"
    reader_end
    quit "with a folder at the path, after the read that kept 23 in the log"
    rmdir "$store"
    mv "$work/away.sqlite" "$store"
    [ "$(amounts)" = "21,22,23" ] || fail "the file moved back holds [$(amounts)], not 21, 22 and the 23 told as saved"

    # The read ends, and the file goes before the app's next look: the app folds 24 into the file
    # as it sees it go, and is killed while the file is away.
    app_open
    reader_begin
    app_book 24 'Add screen saved: '
    in_log 24
    reader_end
    seen=$(app_count "$displaced")
    mv "$store" "$work/away.sqlite"
    mkdir "$store"
    followed "$displaced" "$seen" "the app never saw its file go (after the read)"
    app_kill
    rmdir "$store"
    mv "$work/away.sqlite" "$store"
    [ "$(amounts)" = "21,22,23,24" ] ||
        fail "the file moved back after the crash holds [$(amounts)], not 21 to 24, each told as saved"
    echo "xvfb store separated (moved): the saves were in the file moved away, through a quit and a crash, also with another program's read in the way"
    ;;
renamed)
    app_first_start
    app_open
    for amount in 61 62 63; do
        app_book "$amount" 'Add screen saved: '
    done
    # Another program's copy of the store file, with a row of its own, renamed over the path; a
    # plain sqlite3 opens the path at once.
    other="$work/other.sqlite"
    cp "$store" "$other"
    sqlite3 "$other" "INSERT INTO Expense (amount, category, date, account)
        SELECT '40', 'Outside', strftime('%s', 'now') - 3600, _id FROM Account WHERE isDefault = 1" ||
        fail "the other program's copy could not be made"
    copy=$(amounts "$other")
    [ "$copy" = "40,61,62,63" ] || fail "the copy of the store file holds [$copy], not the app's three saves and 40"
    mv "$other" "$store"
    seen=$(sqlite3 "$store" "SELECT group_concat(amount, ',') FROM
        (SELECT CAST(amount AS INTEGER) AS amount FROM Expense ORDER BY 1)")
    [ "$seen" = "$copy" ] || fail "sqlite3 at the path read [$seen] where the file renamed there holds [$copy]"
    [ "$(sqlite3 "$store" 'PRAGMA integrity_check')" = "ok" ] || fail "the file at the path is damaged"
    # A save right after it: made in the new file, or refused in words.
    replaced='Message shown: .*Your data file was replaced by another program, so this transaction was not saved\.'
    app_book_despite_refusal 64 "$replaced"
    quit "after the rename"
    [ "$(amounts)" = "40,61,62,63,64" ] ||
        fail "the file at the path holds [$(amounts)], not the other program's 40 and the app's saves once"
    [ "$(app_count 'Add screen saved: ')" -eq 4 ] || fail "the app told $(app_count 'Add screen saved: ') saves, not 4"
    echo "xvfb store separated (renamed): sqlite3 read the renamed file alone, and it holds every told save once"
    ;;
removed)
    app_first_start
    app_open
    app_book 31 'Add screen saved: '
    rm "$store-wal"
    app_kill
    [ "$(amounts)" = "31" ] || fail "after the log was removed and the app killed the store holds [$(amounts)], not 31"
    app_open
    app_book 32 'Add screen saved: '
    # The store may fold the removed log in and drop its shared memory before rm reaches it.
    rm -f "$store-wal" "$store-shm"
    app_book 33 'Add screen saved: '
    app_kill
    app_open
    app_wait_for_balance '-$96.00' "after the second crash"
    quit "after the crashes"
    [ "$(amounts)" = "31,32,33" ] || fail "after the crashes the store holds [$(amounts)], not 31, 32 and 33 once"

    # The crash before the app can see its log go: the save is in the file already.
    app_open
    app_book 34 'Add screen saved: '
    kill -STOP "$pid"
    rm "$store-wal"
    app_kill
    [ "$(amounts)" = "31,32,33,34" ] ||
        fail "after the log was removed from the stopped app and it was killed the store holds [$(amounts)], not 31 to 34"
    echo "xvfb store separated (removed): every save told as saved survived its log's removal and a crash"
    ;;
removed-after-read)
    app_first_start
    told=""
    for amount in 41 42 43; do
        app_open
        reader_begin
        app_book "$amount" 'Add screen saved: '
        in_log "$amount"
        reader_end
        told="${told:+$told,}$amount"
        watched=$(app_count 'Store files followed as the folder changed')
        rm "$store-wal"
        followed 'Store files followed as the folder changed' "$watched" \
            "the store's folder watch never followed the removal of its log"
        app_kill
        [ "$(amounts)" = "$told" ] ||
            fail "the log removed once the read ended and the app killed as the watch followed it: the store holds [$(amounts)], not the $amount told as saved ($told)"
    done
    echo "xvfb store separated (removed-after-read): every save a read had kept in the log survived the log's removal and a crash as the watch followed it"
    ;;
*)
    fail "no such case: $case"
    ;;
esac
