#!/usr/bin/env bash
# A store that may only be read, in a real window on a private X server, met as a user meets it:
# the data file belongs to another user (root, when the test runs as root, and the app runs as
# "nobody"; otherwise the file's write bits are taken away).
# 1. A first start books 11 and closes.
# 2. The data file may only be read, its folder still written: the start says once that the data
#    cannot be saved, naming the file and that it is read-only (the start used to say nothing),
#    a save says so in words of its own (it used to say "Please try again"), and so does the
#    restore of a backup handed to the running app, which leaves the store as it was.
# 3. The folder may only be read too, so the store cannot be opened at all: the start says the data
#    file or its folder is read-only, and leaves the file as it is.
# 4. All writable again: no word at the start, 33 is booked; the store holds 11 and 33 and nothing
#    was lost.
#
# usage: run-xvfb-read-only-store.sh <path to tallibo> <path to tallibo-make-backup>
set -euo pipefail

binary=$1
make_backup=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb read-only store"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_log_lines=80
documents="$work/home/Documents"

# Root ignores file modes: as root the app runs as "nobody", who owns the home, and the files are
# taken from it; another user runs the app as themselves and takes the write bits away.
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$work"
    mkdir -p "$work/home"
    chown nobody "$work/home"
    runner="$work/as-nobody"
    printf '#!/bin/sh\nexec setpriv --reuid=%s --regid=%s --clear-groups "%s" "$@"\n' \
        "$(id -u nobody)" "$(id -g nobody)" "$binary" >"$runner"
    chmod 755 "$runner"
    binary=$runner
    user=nobody
    as_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
else
    user=$(id -un)
    as_user=()
fi
# The backup handed to the app in 2., where the app's user can write it.
backup="$work/home/Trip.TBK"
# The answers of the restore's question on the phone layout: "Yes", in window points.
yes_x=255
yes_y=376

# Takes writing away from the data file ($1 = file) or from it and its folder ($1 = folder), or
# gives it back ($1 = back).
take_writing() {
    local files=() file
    for file in "$store" "$store"-*; do
        [ -e "$file" ] && files+=("$file")
    done
    if [ "$(id -u)" -eq 0 ]; then
        case $1 in
        file) chown root "${files[@]}" && chmod 644 "${files[@]}" ;;
        folder) chown root "$documents" && chmod 755 "$documents" ;;
        back) chown -R "$user" "$documents" && chmod 700 "$documents" && chmod 600 "${files[@]}" ;;
        esac
    else
        case $1 in
        file) chmod 444 "${files[@]}" ;;
        folder) chmod 555 "$documents" ;;
        back) chmod 700 "$documents" && chmod 600 "${files[@]}" ;;
        esac
    fi
}

# The amounts of the store's expenses, in order: "11 33".
amounts() {
    sqlite3 "$store" "SELECT group_concat(amount, ' ') FROM (SELECT CAST(amount AS INTEGER) AS amount FROM Expense ORDER BY 1)"
}

# 1. A first start books 11.
app_open
app_settled_after 'Tab shown: Home'
app_book 11 'Add screen saved: '
app_stop "after booking 11"
[ "$(amounts)" = "11" ] || fail "the first start stored [$(amounts)], not 11"
# A backup that holds the account "Trip", which the store then no longer holds.
"${as_user[@]}" "$make_backup" "$backup" | grep -q '^backup ' || fail "the helper could not make the backup"
[ "$(amounts)" = "11" ] || fail "the backup's helper left [$(amounts)], not 11"

# 2. The data file may only be read.
take_writing file
app_open
xvfb_wait_for_line "$log" 'Message shown: Changes Cannot Be Saved: Your data cannot be saved: the data file /.*/Documents/PurseApp\.sqlite is read-only, so the changes you make will not be kept\.' 600 \
    >/dev/null || fail "the start did not say that the data file is read-only, naming it"
[ "$(app_count 'Message shown: Changes Cannot Be Saved')" -eq 1 ] || fail "the start said it more than once"
app_settled_after 'Message shown: Changes Cannot Be Saved'
app_press Return
app_settled "Enter on the message"
app_book 25 'Message shown: The transaction could not be saved because your data file is read-only'
asked=$(app_count 'Asked to restore an opened backup')
timeout 60 "$binary" --open "$backup" || fail "the start that hands the backup over failed"
app_wait_for_more 'Asked to restore an opened backup' "$asked" "the restore question never showed"
app_settled_after 'Asked to restore an opened backup'
app_click_until "$yes_x" "$yes_y" 'Restore confirmed' "Yes could not be clicked"
xvfb_wait_for_line "$log" 'Message shown: Restore not successful: your data file is read-only, so Tallibo cannot add the backup to it\.' 600 \
    >/dev/null || fail "the restore did not say that the data file is read-only"
app_settled_after 'Message shown: Restore not successful'
app_press_for 'Restore alert closed' Return
app_stop "with the data file read-only"
[ "$(amounts)" = "11" ] || fail "the read-only store holds [$(amounts)], not 11"
[ "$(sqlite3 "$store" "SELECT COUNT(*) FROM Account WHERE name = 'Trip'")" -eq 0 ] || fail "the read-only store took Trip in"

# 3. Its folder may only be read as well: the store cannot even be opened.
take_writing folder
app_start
xvfb_wait_for_line "$log" 'Message shown: Error: Your data could not be opened: the data file or its folder is read-only' 600 \
    >/dev/null || fail "the start did not say that the data file or its folder is read-only"
# The message's OK ends the app; a close request while it shows ends it as well.
xvfb_stop_program || true

# 4. Writable again: nothing to say, 33 is booked, nothing was lost.
take_writing back
before=$(app_count 'Changes Cannot Be Saved')
app_open
app_settled_after 'Tab shown: Home'
app_book 33 'Add screen saved: '
[ "$(app_count 'Changes Cannot Be Saved')" -eq "$before" ] || fail "a writable store was said to be read-only"
app_stop "after booking 33"
[ "$(amounts)" = "11 33" ] || fail "the store holds [$(amounts)], not 11 and 33"
echo "xvfb read-only store: said once at the start that the read-only data file cannot be saved, and why; a save" \
    "and a restore said so in their own words; writable again, 11 and 33 are there"
