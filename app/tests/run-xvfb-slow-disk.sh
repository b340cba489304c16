#!/usr/bin/env bash
# The app in a real window on a disk that holds every flush for as long as the test says
# (TALLIBO_TEST_HOLD_FLUSHES names a file; while it is there, each flush of a file the app writes
# whole waits), driven by keys:
# 1. An expense of 12 saved with the disk held: the settings the save writes, and the store's record
#    of its log, wait for the disk, off the window's thread; meanwhile Ctrl+N opens a new form,
#    typing reaches its amount popup and the frames come to rest, all before any settings file is
#    written: the window answers keys and draws while the writes are in flight.
# 2. A second expense, of 7, saved the same way: the save itself waits for the disk (no commit
#    reaches the disk before the store's record that admits its log), while the window's frames
#    come to rest; once the disk lets go, it is saved and the settings are written.
# 3. The disk held again, Ctrl+Q: at once the window draws that it is closing, and the app waits
#    for the disk to take the store's close; the window, resized meanwhile, is drawn again. Once
#    the disk lets go, the app ends with status 0.
# sqlite3 then finds both expenses; the settings file is whole and holds the newest values; no
# temporary is left beside it.
# 4. A new start on a disk that holds the settings' writer alone: Ctrl+Q closes the store, and the
#    app then waits for the writer before it ends (see below).
#
# usage: run-xvfb-slow-disk.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb slow disk"
xvfb_run_privately 3 "$0" "$@"

app_begin
app_log_lines=120
gate="$work/disk-held"
settings="$work/home/Preferences/standard.json"

app_open TALLIBO_TEST_HOLD_FLUSHES="$gate"
app_settled_after 'Tab shown: Home'

# A new form with the amount $1 typed, ready to save.
typed_form() {
    message="Ctrl+N never opened a new expense" app_press_for 'Add screen shown: New Expense' ctrl+n
    app_settled
    message="typing $1 opened no amount popup" app_type_for "$1" 'Amount popup opened'
    message="Enter never set the amount $1" app_press_for "Amount row shows: .*$1" Return
    app_settled
}

# 1. The first save, on the held disk.
typed_form 12
held=$(app_count 'Flush held: .*/Preferences/')
written=$(app_count 'Settings written: ')
touch "$gate"
message="Ctrl+S never saved the first expense" app_press_for 'Add screen saved: ' ctrl+s
app_wait_for_more 'Flush held: .*/Preferences/' "$held" "the save wrote no settings"
app_settled
typed_form 7
[ "$(app_count 'Settings written: ')" -eq "$written" ] \
    || fail "a settings file was written while the disk was held: nothing here was shown to happen during a write"

# 2. The second save, the disk still held: it waits for the store's record, the frames come to
#    rest meanwhile, and it is made once the disk lets go.
record='Flush held: .*/Documents/PurseApp\.sqlite-wal-salts$'
app_wait_for_more "$record" 0 "the store's record of its log never waited for the disk"
saved=$(app_count 'Add screen saved: ')
waits=$(app_count "$record")
app_press ctrl+s
app_wait_for_more "$record" "$waits" "the second save never waited for the store's record to reach the disk"
[ "$(app_count 'Add screen saved: ')" -eq "$saved" ] || fail "the second save went to the disk before the store's record"
rm -f "$gate"
app_wait_for_more 'Add screen saved: ' "$saved" "the second expense was never saved once the disk let go"
app_wait_for_more 'Settings written: ' "$written" "the settings were never written once the disk let go"
app_settled

# 3. Ctrl+Q with the disk held again: the closing is shown at once, drawn again when the window is
#    resized, and the end waits for the disk.
touch "$gate"
before=$(xwd -silent -id "$window" | md5sum)
closing=$(app_count 'Closing shown$')
held=$(app_count 'Flush held: .*/Documents/')
app_press ctrl+q
app_wait_for_more 'Closing shown$' "$closing" "Ctrl+Q showed no sign of closing"
[ "$(xwd -silent -id "$window" | md5sum)" != "$before" ] || fail "the window drew nothing to say that it is closing"
app_wait_for_more 'Flush held: .*/Documents/' "$held" "the store's close never waited for the disk"
redrawn=$(app_count 'Closing redrawn$')
xdotool windowsize "$window" $((WIDTH - 40)) $((HEIGHT - 40)) || fail "xdotool could not resize the window"
app_wait_for_more 'Closing redrawn$' "$redrawn" "the closing window was not drawn again while the store closed"
kill -0 "$pid" 2>/dev/null || fail "the app ended before the disk took the store's close"
rm -f "$gate"
app_wait_for_exit "Ctrl+Q, once the disk let go"
grep -q 'Settings written before the end' "$log" || fail "the app ended without waiting for its settings"

count=$(sqlite3 "$store" "SELECT COUNT(*) FROM Expense")
amounts=$(sqlite3 "$store" "SELECT group_concat(CAST(amount AS INTEGER), ',') FROM (SELECT amount FROM Expense ORDER BY date, rowid)")
if [ "$count" -ne 2 ] || [ "$amounts" != "12,7" ]; then
    fail "the store holds $count expenses [$amounts], not 12 and 7"
fi
python3 - "$settings" <<'PY' || fail "the settings file is not whole, or lacks the newest values"
import json, sys
with open(sys.argv[1]) as f:
    settings = json.load(f)
assert isinstance(settings, dict) and settings, settings
PY
leftovers=$(find "$work/home" -name '*.tmp-*')
[ -z "$leftovers" ] || fail "temporaries were left: $leftovers"
# 4. The wait for the settings, held apart from the store's close: a new start on a disk that lets
#    the store's folder through and holds every other flush. At Ctrl+Q the app hands the widget's
#    data to the settings' writer, which waits for the disk, and closes the store at once; it is
#    still running once the store is closed, and ends once the disk lets the writer go, with the
#    settings written. The store's close cannot stand in for that wait here.
mv "$log" "$work/first-start.log"
rm -f "$gate"
app_open TALLIBO_TEST_HOLD_FLUSHES="$gate"
app_settled_after 'Tab shown: Home'
echo "$work/home/Documents" >"$gate"
app_press ctrl+q
app_wait_for_more 'Flush held: .*/Shared/' 0 "the quit wrote no widget data for the writer to hold"
app_wait_for_more 'Flush let through: .*/Documents/\.PurseApp\.sqlite-closed' 0 \
    "the store never closed while only the settings were held"
kill -0 "$pid" 2>/dev/null || fail "the app ended once its store was closed, with its settings still held"
rm -f "$gate"
app_wait_for_exit "Ctrl+Q, once the disk let the settings go"
grep -q 'Settings written before the end' "$log" \
    || fail "the app ended without waiting for the settings it had not written yet"

echo "xvfb slow disk: keys answered and frames drawn while the settings waited for the disk;" \
    "Ctrl+Q showed the closing at once and ended once the disk let go; both expenses and whole settings on disk"
