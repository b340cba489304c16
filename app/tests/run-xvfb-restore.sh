#!/usr/bin/env bash
# Opening a backup in a real window on a private X server: `tallibo --open FILE` of a backup the
# app made asks first and, after "Yes", restores it (the deleted account comes back with its
# expense); every hostile archive opened the same way (handed to the running app) shows the
# failure alert in the words of its cause and leaves the store as it was.
#
# usage: run-xvfb-restore.sh <path to tallibo> <path to tallibo-make-backup>
set -euo pipefail

binary=$1
make_backup=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb restore"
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

# The store's content as text: every account and every transaction.
store_content() {
    sqlite3 "$store" "SELECT name, accountId FROM Account ORDER BY accountId; SELECT amount, category FROM Expense ORDER BY amount; SELECT amount, category FROM Income ORDER BY amount;"
}

export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# 1. A first start makes the store; then, with the app closed, a backup holding "Trip" is made
#    and "Trip" deleted again.
app_first_start
"$make_backup" "$work/Trip.TBK" | grep -q '^backup ' || fail "the helper could not make the backup"
[ "$(sqlite3 "$store" "SELECT COUNT(*) FROM Account WHERE name = 'Trip'")" -eq 0 ] || fail "Trip was not deleted"

# 2. The hostile archives of the backup tests, made from the good one.
mkdir -p "$work/hostile"
python3 - "$work/Trip.TBK" "$work/hostile" "$work/outside" <<'PY'
import os, sqlite3, stat, sys, zipfile
good, folder, outside = sys.argv[1], sys.argv[2], sys.argv[3]
with zipfile.ZipFile(good) as z:
    store = z.read("BPurseApp.sqlite")

def database(name, change):
    path = os.path.join(folder, name + ".sqlite")
    with open(path, "wb") as f:
        f.write(store)
    connection = sqlite3.connect(path)
    change(connection)
    connection.commit()
    connection.close()
    with open(path, "rb") as f:
        data = f.read()
    os.remove(path)
    return data

def foreign(connection):
    for (table,) in connection.execute("SELECT name FROM sqlite_master WHERE type = 'table'").fetchall():
        connection.execute('DROP TABLE "%s"' % table)
    connection.execute("CREATE TABLE Stranger (secret TEXT)")

def stranger(connection):
    connection.execute("CREATE TABLE Stranger (secret TEXT)")

def newer(connection):
    version = connection.execute("PRAGMA user_version").fetchone()[0]
    connection.execute("PRAGMA user_version = %d" % (version + 1))

def entry(name, data=b"", mode=stat.S_IFREG | 0o644):
    info = zipfile.ZipInfo(name)
    info.external_attr = mode << 16
    info.create_system = 3
    info.compress_type = zipfile.ZIP_DEFLATED
    return info, data

cases = {
    "path traversal": [entry("../../BPurseApp.sqlite", store)],
    "traversal inside a known name": [entry("BPurseApp.sqlite/../../BPurseApp.sqlite", store)],
    "absolute path": [entry(os.path.join(outside, "BPurseApp.sqlite"), store)],
    "link member": [entry("BPurseApp.sqlite", os.path.join(outside, "BPurseApp.sqlite").encode(), stat.S_IFLNK | 0o777)],
    "folder member": [entry("BPurseApp.sqlite/", b"", stat.S_IFDIR | 0o755)],
    "unknown member beside the store": [entry("BPurseApp.sqlite", store), entry("run.sh", b"rm -rf ~")],
    "same member twice": [entry("BPurseApp.sqlite", store), entry("BPurseApp.sqlite", store)],
    "no store member": [entry("BPurseApp.sqlite-wal"), entry("BPurseApp.sqlite-shm")],
    "not SQLite": [entry("BPurseApp.sqlite", b"x" * 8192)],
    "truncated database": [entry("BPurseApp.sqlite", store[: len(store) // 2])],
    "empty database": [entry("BPurseApp.sqlite", b"")],
    "foreign schema": [entry("BPurseApp.sqlite", database("foreign", foreign))],
    "our schema with a stranger table": [entry("BPurseApp.sqlite", database("stranger", stranger))],
    "newer schema": [entry("BPurseApp.sqlite", database("newer", newer))],
    "too many members": [entry(n, d) for n, d in [("BPurseApp.sqlite", store), ("BPurseApp.sqlite-wal", b""),
        ("BPurseApp.sqlite-shm", b""), ("PurseApp.sqlite", store), ("PurseApp.sqlite-wal", b""),
        ("PurseApp.sqlite-shm", b""), ("BPurseApp.sqlite", store)]],
    "empty zip": [],
}
import warnings
warnings.simplefilter("ignore")
for name, entries in cases.items():
    with zipfile.ZipFile(os.path.join(folder, name + ".tbk"), "w") as z:
        for info, data in entries:
            z.writestr(info, data)
with open(os.path.join(folder, "not a zip.tbk"), "wb") as f:
    f.write(b"PK\x03\x04 but nothing after")
# A member that unpacks far beyond the bound, written in chunks.
with zipfile.ZipFile(os.path.join(folder, "compression bomb.tbk"), "w", compression=zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    with z.open("BPurseApp.sqlite", "w", force_zip64=True) as member:
        chunk = bytes(1 << 20)
        for _ in range(257):
            member.write(chunk)
PY
[ "$(ls "$work/hostile" | wc -l)" -eq 18 ] || fail "the hostile archives were not all made"

# 3. --open of the good backup asks; "Yes" restores it behind the progress view.
app_start --open "$work/Trip.TBK"
xvfb_wait_for_line "$log" 'Asked to restore an opened backup' 300 >/dev/null || fail "the restore question never showed"
app_find_window
app_settled_after 'Asked to restore an opened backup'
app_click_until "$yes_x" "$yes_y" 'Restore confirmed' "Yes could not be clicked"
xvfb_wait_for_line "$log" '^.*Restore successful' 600 >/dev/null || fail "the restore did not succeed"
frames=$(xvfb_wait_for_line "$log" 'Restore frames: ' 600) || fail "the window's frames were not counted"
app_settled_after 'Restore successful'
app_click_until "$ok_x" "$ok_y" 'Restore alert closed' "the outcome alert could not be closed"
[ "$(sqlite3 "$store" "SELECT COUNT(*) FROM Account WHERE name = 'Trip'")" -eq 1 ] || fail "Trip did not come back"
# The first start's store held no expense: the one there now is Trip's.
[ "$(sqlite3 "$store" "SELECT COUNT(*) FROM Expense WHERE amount = 42.5 AND category = 'Food'")" -eq 1 ] \
    || fail "Trip's expense did not come back"
[ ! -e "$work/home/Documents/Unzipped" ] || fail "work files of the restore were left"
[ -z "$(ls -A "$work/home/Documents/Inbox" 2>/dev/null)" ] || fail "the Inbox copy was left"
[ -e "$work/Trip.TBK" ] || fail "the user's own file was removed"

# 4. Each hostile archive, handed to the running app: the failure alert in the words of its cause,
#    and nothing changed.
declare -A cause=(
    ["absolute path"]="the backup holds files named to be written outside its folder"
    ["compression bomb"]="the backup is larger than a Tallibo backup can be"
    ["empty database"]="the data in the backup is damaged"
    ["empty zip"]="this zip archive is empty"
    ["folder member"]="this file holds other files than a Tallibo backup does"
    ["foreign schema"]="the backup holds another program's data"
    ["link member"]="this file holds other files than a Tallibo backup does"
    ["newer schema"]="a newer version of Tallibo made this backup"
    ["no store member"]="this file holds other files than a Tallibo backup does"
    ["not SQLite"]="the data in the backup is damaged"
    ["not a zip"]="this file is not a Tallibo backup (it is not a zip archive)"
    ["our schema with a stranger table"]="the backup holds another program's data"
    ["path traversal"]="the backup holds files named to be written outside its folder"
    ["same member twice"]="this file holds other files than a Tallibo backup does"
    ["too many members"]="the backup holds more files than a Tallibo backup does"
    ["traversal inside a known name"]="the backup holds files named to be written outside its folder"
    ["truncated database"]="the data in the backup is damaged"
    ["unknown member beside the store"]="this file holds other files than a Tallibo backup does"
)
[ "${#cause[@]}" -eq "$(ls "$work/hostile" | wc -l)" ] || fail "an archive has no cause to be refused for"
before=$(store_content)
for file in "$work"/hostile/*.tbk; do
    name=$(basename "$file" .tbk)
    [ -n "${cause[$name]:-}" ] || fail "no cause is known for $name"
    asked=$(count 'Asked to restore an opened backup')
    refused=$(count 'Restore not done: ')
    closed=$(count 'Restore alert closed')
    failures=$(count 'Restore alert: failure')
    timeout 60 "$binary" --open "$file" || fail "the second start for $(basename "$file") failed"
    wait_for_count 'Asked to restore an opened backup' "$asked" || fail "no question for $(basename "$file")"
    app_settled_after 'Asked to restore an opened backup'
    confirmed=$(count 'Restore confirmed')
    for _ in 1 2 3 4 5; do
        xvfb_pointer_at "$window" "$yes_x" "$yes_y" click 1 || true
        wait_for_count 'Restore confirmed' "$confirmed" && break
    done
    wait_for_count 'Restore not done: ' "$refused" || fail "$(basename "$file") was not refused"
    app_settled_after 'Restore not done: '
    # Each refusal has its own words, and the alert's height (so its OK's place) follows them: the
    # alert is closed by its default key.
    for _ in 1 2 3 4 5; do
        xdotool key --window "$window" Return || true
        wait_for_count 'Restore alert closed' "$closed" && break
    done
    [ "$(count 'Restore alert closed')" -gt "$closed" ] || fail "the failure alert for $(basename "$file") could not be closed"
    [ "$(count 'Restore alert: failure')" -gt "$failures" ] || fail "no failure alert for $name"
    # The alert's words are those of this archive's fault, and say that nothing was changed.
    shown=$(grep -E 'Message shown: ' "$log" | tail -n 1)
    [[ "$shown" == *"Message shown: Restore not successful: ${cause[$name]}"*"Your data was not changed."* ]] \
        || fail "$name was refused without its cause (wanted: ${cause[$name]}): $shown"
    [ "$(store_content)" = "$before" ] || fail "$(basename "$file") changed the store"
    [ ! -e "$work/outside" ] || fail "$(basename "$file") wrote outside the app's folders"
    [ ! -e "$work/home/Documents/Unzipped" ] || fail "$(basename "$file") left work files"
done
[ "$(count 'Restore successful')" -eq 1 ] || fail "a hostile archive was restored"

# A file that is not there asks nothing: once the running app has handled the request, no question
# was asked.
asked=$(count 'Asked to restore an opened backup')
handled=$(count 'Request of a later start handled')
timeout 60 "$binary" --open "$work/hostile/missing.tbk" || true
wait_for_count 'Request of a later start handled' "$handled" || fail "the app never handled the request for a missing file"
[ "$(count 'Asked to restore an opened backup')" -eq "$asked" ] || fail "a missing file asked to restore"

app_stop "after a close request"
[ "$(store_content)" = "$before" ] || fail "the store changed after the hostile archives"
echo "xvfb restore: the backup came back after Yes ($frames); 18 hostile archives were refused and changed nothing"
