#!/usr/bin/env bash
# tallibo-today in a real window: it shows the accounts and today's rows of a suite file, a click
# hands "tallibo://" to the running app (whose window comes to the front; no second app window
# opens), and a damaged suite file reads as no data without ending the widget or touching the file.
#
# usage: run-xvfb-today.sh <path to tallibo-today> <path to tallibo>
set -euo pipefail

widget=$1
app=$2
fixtures="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/fixtures"

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-test-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-test-lib.sh"
xvfb_label="xvfb today"
xvfb_run_privately 1 "$0" "$@"

xvfb_begin
log="$work/home/Logs/tallibo.log"
widget_err="$work/widget.err"
suite="$work/home/Shared/group.com.vorlix.tallibo.json"
app_pid=""

stop_app() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill -TERM "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    app_pid=""
}
trap 'stop_app; xvfb_cleanup' EXIT

fail() {
    echo "xvfb today: $*" >&2
    [ -f "$widget_err" ] && { echo "--- widget ---" >&2; tail -n 40 "$widget_err" >&2; }
    [ -f "$log" ] && { echo "--- tallibo.log ---" >&2; tail -n 40 "$log" >&2; }
    exit 1
}

# The top-level window of the two highest in the stacking order (xwininfo lists the top first).
topmost() {
    xwininfo -root -children | grep -o -E '"(Tallibo|Tallibo Today)":' | head -n 1 | tr -d '":'
}

export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TZ=UTC
mkdir -p -m 0700 "$work/home" "$work/home/Shared"
today=$(date +%d/%m/%Y)
sed "s#@TODAY@#$today#" "$fixtures/today-suite.json" >"$suite"

# The app first, so that the widget's window opens over it.
"$app" --device "iPhone 6" &
app_pid=$!
for _ in $(seq 600); do
    grep -q 'Tab shown: Home' "$log" 2>/dev/null && break
    kill -0 "$app_pid" 2>/dev/null || fail "the app ended at start"
    sleep 0.1
done
grep -q 'Tab shown: Home' "$log" || fail "the app's Home tab never showed"
xvfb_find_window '^Tallibo$' >/dev/null || fail "xdotool could not find the app's window"

# The app writes the suite with its own data whenever it loses the focus, and the widget's window
# takes the focus when it opens: the fixture goes in only once that write has landed on the disk
# (a fast build used to write after the fixture, so the widget showed the app's one empty
# account). The widget reads the file again within a second of a change.
writes() { grep -c 'Settings written: .*/Shared/group\.com\.vorlix\.tallibo\.json$' "$log" 2>/dev/null || true; }
before=$(writes)
# In a 24-hour locale, the rows' times read as the clock does (18:45 used to show as 06:45).
LC_ALL=en_GB.UTF-8 "$widget" 2>"$widget_err" &
pid=$!
xvfb_wait_for_line "$widget_err" 'Today widget shown' 600 >/dev/null || fail "the widget never showed its window"
for _ in $(seq 600); do
    [ "$(writes)" -gt "$before" ] && break
    sleep 0.1
done
[ "$(writes)" -gt "$before" ] || fail "the app never wrote the widget's data on losing the focus"
sed "s#@TODAY@#$today#" "$fixtures/today-suite.json" >"$suite"
# Two accounts, three rows of today: 3 × 30 + 2 × 30 points.
xvfb_wait_for_line "$widget_err" 'K is 3, 150' 600 >/dev/null || fail "the widget never showed today's rows"
grep -q 'Today Acc count 2' "$widget_err" || fail "the widget did not read both accounts"
for time in 09:30 15:05 18:45; do
    grep -q "Date String = $time" "$widget_err" || fail "the row at $time was not shown"
done
window=$(xvfb_find_window '^Tallibo Today$') || fail "xdotool could not find the widget's window"
[ "$(topmost)" = "Tallibo Today" ] || { xwininfo -root -children >&2; fail "the widget's window is not on top"; }

# A click on the first row hands the link to the running app, which comes to the front.
xvfb_click_until "$window" 100 60 "$widget_err" '^.* Url tallibo://$' >/dev/null || fail "the click did not open the link"
for _ in $(seq 600); do
    [ "$(topmost)" = Tallibo ] && break
    sleep 0.1
done
[ "$(topmost)" = Tallibo ] || { xwininfo -root -children >&2; fail "the app's window was not brought forward"; }
[ "$(xdotool search --name '^Tallibo$' | wc -l)" -eq 1 ] || fail "a second app window opened"
grep -q 'The app could not be opened' "$widget_err" && fail "the widget could not start the app program"
kill -0 "$app_pid" 2>/dev/null || fail "the app ended"
stop_app

# A damaged file: "no data", the widget keeps running and the file stays as it was.
cp "$fixtures/today-suite-damaged.json" "$suite"
xvfb_wait_for_line "$widget_err" "The widget's data file cannot be read" 600 >/dev/null \
    || fail "the widget did not notice the damaged file"
xvfb_wait_for_line "$widget_err" 'Today Acc count 0' 600 >/dev/null || fail "the damaged file did not read as no data"
# The widget goes on once it has drawn what it read: the same bytes written again are read again at
# a later check, a turn of its loop after the one that drew the empty list.
reads=$(grep -c 'Today Acc count 0' "$widget_err")
cp "$fixtures/today-suite-damaged.json" "$suite"
for _ in $(seq 600); do
    [ "$(grep -c 'Today Acc count 0' "$widget_err")" -gt "$reads" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the widget ended on the damaged file"
    sleep 0.1
done
[ "$(grep -c 'Today Acc count 0' "$widget_err")" -gt "$reads" ] || fail "the widget never read the damaged file again"
kill -0 "$pid" 2>/dev/null || fail "the widget ended on the damaged file"
cmp -s "$fixtures/today-suite-damaged.json" "$suite" || fail "the widget changed the damaged file"
[ -z "$(find "$work/home/Shared" -name '*.corrupt-*')" ] || fail "the damaged file was set aside"

status=0
xvfb_stop_program || status=$?
[ "$status" -eq 0 ] || fail "tallibo-today exited with status $status after a close request"
echo "xvfb today: rows shown, the click raised the app, a damaged file read as no data"
