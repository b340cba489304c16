#!/usr/bin/env bash
# The calendar file the reminders go into, in a real window on a private X server (the tablet):
# calendar access is granted and Calendar/Tallibo.ics holds 200,000 nested events (5.2 MB). An
# expense of 1 with the reminder "10 minutes before" is added through the window: the "+" of the
# Home pane, the Amount row, the Notification row (whose popup offers "10 minutes before" first)
# and Done. Saving it used to crash the app with the entry lost. Now the expense is saved with its
# reminder, the old file is set aside as it was beside a new calendar that holds the reminder, the
# user is told, and the app closes cleanly.
#
# usage: run-xvfb-calendar.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb calendar"
xvfb_run_privately 1 "$0" "$@"

app_device="iPad"
app_begin
app_log_lines=60
calendar="$work/home/Calendar"

# Prints the window's pixel "x y" for the tablet's point ($1, $2) of its 768 × 1024 points,
# wherever the content sits in the window (scaled to fit, centred).
at() {
    awk -v w="$WIDTH" -v h="$HEIGHT" -v px="$1" -v py="$2" 'BEGIN {
        s = w / 768; if (h / 1024 < s) s = h / 1024
        printf "%d %d", (w - 768 * s) / 2 + px * s, (h - 1024 * s) / 2 + py * s }'
}
# Screens log as they are pushed, before their slide-in ends; a click during the slide is lost, so
# each click waits for what it opened to come to rest before the next one.
click_until() { # x y pattern what
    local x y
    read -r x y <<<"$(at "$1" "$2")"
    xvfb_click_until "$window" "$x" "$y" "$log" "$3" >/dev/null || fail "$4"
    app_settled_after "$3"
}
# One click, for a place that says nothing in the log (a second click could hit what it opened).
click_once() { # x y
    local x y
    read -r x y <<<"$(at "$1" "$2")"
    app_mark_frames
    xvfb_pointer_at "$window" "$x" "$y" click 1 || fail "xdotool could not click ($1, $2)"
    app_settled "a click at ($1, $2)"
}
press() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key "$1" || fail "xdotool could not press $1"
}
# How many lines of the log match $1 (0 before the log exists).
count() {
    local lines=0
    if [ -f "$log" ]; then
        lines=$(grep -c -E "$1" "$log" || true)
    fi
    echo "${lines:-0}"
}

# Access granted, and the nested calendar in its place.
mkdir -p "$calendar"
printf 'granted\n' >"$calendar/Access"
{
    printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n'
    awk 'BEGIN { for (i = 0; i < 200000; ++i) printf "BEGIN:VEVENT\r\n"
        for (i = 0; i < 200000; ++i) printf "END:VEVENT\r\n" }'
    printf 'END:VCALENDAR\r\n'
} >"$work/nested.ics"
cp "$work/nested.ics" "$calendar/Tallibo.ics"

# The tablet shows no tab bar to log "Tab shown: Home"; a start has settled once its data sync
# fires.
app_start
for _ in $(seq 600); do
    [ "$(count 'Fire DataSync')" -gt 0 ] && break
    kill -0 "$pid" 2>/dev/null || fail "tallibo ended during its start"
    sleep 0.1
done
[ "$(count 'Fire DataSync')" -gt 0 ] || fail "the start never settled"
app_find_window
app_settled_after 'Fire DataSync'

# The Home pane's "+", the Amount row (1 on the keyboard), then the Notification row, four rows
# below it, once the amount popup has gone: its popup takes the keys, and Return keeps the
# "10 minutes before" it offers (a Return during its opening may come too early: it is pressed
# again until the choice is logged). Done sits in the middle of the bar at the bottom.
click_until 512 686 'Add screen shown' "the Home pane's + never opened the new-transaction form"
click_until 384 208 'Amount popup opened' "the Amount row never opened the popup"
app_type "1"
press Return
xvfb_wait_for_line "$log" 'Amount row shows: \$1\.00' 600 >/dev/null || fail "the amount popup never set 1"
app_settled_after 'Amount row shows: \$1\.00'
click_until 384 408 'Notification popup opened' "the Notification row never opened its popup"
for _ in 1 2 3 4 5; do
    press Return
    xvfb_wait_for_line "$log" 'Notification chosen: ' 200 >/dev/null && break
done
grep -q 'Notification chosen: 10 minutes before' "$log" || fail "the notification popup never chose 10 minutes before"
app_settled_after 'Notification chosen: '
click_until 384 992 'Save Expense: ' "Done never saved the expense"
grep -q 'Save Expense: True' "$log" || fail "the expense was not saved"
xvfb_wait_for_line "$log" 'Told of a calendar set aside' 600 >/dev/null || fail "the user was never told of the set-aside calendar"
kill -0 "$pid" 2>/dev/null || fail "tallibo ended after the save"
[ "$(count 'Reminder not made')" -eq 0 ] || fail "the reminder was not made"

app_stop "after the save"

# The store holds the expense with its reminder's event; the new calendar holds that event; the
# nested file lies beside it as it was.
row=$(sqlite3 "$store" 'SELECT amount || "|" || notification FROM Expense')
[ "$(sqlite3 "$store" 'SELECT COUNT(*) FROM Expense')" = 1 ] || fail "the store holds [$row]"
amount=${row%%|*}
event=${row#*|}
[ "$amount" = 1 ] || fail "the expense holds the amount [$amount]"
[ -n "$event" ] && [ "$event" != None ] || fail "the expense has no reminder [$event]"
grep -q "UID:$event" "$calendar/Tallibo.ics" || fail "the new calendar does not hold the reminder $event"
[ "$(grep -c '^BEGIN:VEVENT' "$calendar/Tallibo.ics")" = 1 ] || fail "the new calendar holds more than the reminder"
aside=("$calendar"/Tallibo.ics.corrupt-*)
[ "${#aside[@]}" = 1 ] && [ -f "${aside[0]}" ] || fail "the nested calendar was not set aside: ${aside[*]}"
cmp -s "${aside[0]}" "$work/nested.ics" || fail "the calendar set aside is not the file as it was"
echo "xvfb calendar: an expense with a reminder was saved through the window beside a 200,000-deep calendar," \
    "which was set aside for a new one that holds the reminder"
