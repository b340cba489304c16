#!/usr/bin/env bash
# The passcode lock in a real window, on the phone or the tablet, against the keys and clicks that
# leave other screens (Escape used to take the lock's step away and leave a black window that took
# no code):
# 1. a passcode set before the start locks it, and the lock is what the window shows: the four
#    empty digit boxes on the lock's background;
# 2. Escape, Alt+Left and a click beside the boxes each reach the lock and leave the window as it
#    was, pixel for pixel;
# 3. the right code then lifts the lock, and only then does the window show anything else.
#
# usage: run-xvfb-passcode-keys.sh <path to tallibo> <path to tallibo-seed-passcode> <phone|tablet>
set -euo pipefail

binary=$1
seed=$2
layout=$3
pixels="$(dirname "${BASH_SOURCE[0]}")/../../scripts/xwd-pixels.py"

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb passcode keys ($layout)"
xvfb_run_privately 3 "$0" "$@"

# The device's size in points, and where the lock puts its pad: centred, 320 points wide, under
# the 64 points of the bar; the four boxes of 60 points at 25, 95, 165 and 235 from its left, 60
# from its top.
case "$layout" in
phone) device="iPhone 6" points="375 667" ;;
tablet) device="iPad" points="768 1024" ;;
*)
    echo "usage: $0 <tallibo> <tallibo-seed-passcode> <phone|tablet>" >&2
    exit 2
    ;;
esac
device_width=${points% *}
pad_left=$(((device_width - 320) / 2))
box_y=$((64 + 60 + 30))
# Beside the pad: below it, on the lock's own background, above where a phone shows its keypad.
beside_x=$((device_width / 2)) beside_y=$((64 + 240 + 40))

app_begin
passcode=4827
app_log_lines=60

start_app() {
    env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" --device "$device" &
    pid=$!
}

# How many lines of the log match $1.
count() { grep -c -E "$1" "$log" 2>/dev/null || true; }

# Waits up to thirty seconds for more than $2 lines matching $1; fails with $3.
wait_for_more() {
    for _ in $(seq 300); do
        [ "$(count "$1")" -gt "$2" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "tallibo ended: $3"
        sleep 0.1
    done
    fail "$3"
}

# Prints the window's pixel "x y" for the point ($1, $2) of the device, wherever the content sits in
# the window (scaled to fit, centred).
at() {
    local width height
    eval "$(xdotool getwindowgeometry --shell "$window")"
    width=$WIDTH height=$HEIGHT
    awk -v w="$width" -v h="$height" -v px="$1" -v py="$2" -v dw="$device_width" -v dh="${points#* }" 'BEGIN {
        s = w / dw; if (h / dh < s) s = h / dh
        printf "%d %d", (w - dw * s) / 2 + px * s, (h - dh * s) / 2 + py * s }'
}

dump() {
    xwd -silent -id "$window" -out "$work/window.xwd" || fail "xwd could not dump the window"
}

# "R G B" of the device's point ($1, $2) in the last dump.
colour_at() {
    local x y
    read -r x y <<<"$(at "$1" "$2")"
    "$pixels" "$work/window.xwd" at "$x" "$y"
}

# A digest of the whole window in the last dump.
picture() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    "$pixels" "$work/window.xwd" digest 0 0 "$WIDTH" "$HEIGHT"
}

keep_picture() {
    "$pixels" "$work/window.xwd" png "${TMPDIR:-/tmp}/xvfb-passcode-keys-$layout-$1.png" || true
}

# 1. A first start makes the store and the settings; then a passcode with the lock on. The next
# start is locked, and the window shows the lock: four empty (white) boxes on a background that is
# the lock's, not the black of an empty cover.
start_app
xvfb_wait_for_line "$log" 'Tab shown: Home|Fire DataSync' 300 >/dev/null || fail "the first start never finished"
app_stop "after the first start"
"$seed" "$passcode" | grep -q 'passcode set' || fail "the passcode could not be seeded"

start_app
xvfb_wait_for_line "$log" 'Passcode step shown: kPasscodeViewTypeLogin' 300 >/dev/null || fail "the start showed no lock"
window=$(xvfb_find_window '^Tallibo$') || fail "xdotool could not find the window"
# The step is on screen once its boxes are drawn.
for attempt in $(seq 100); do
    dump
    [ "$(colour_at $((pad_left + 55)) "$box_y")" = "255 255 255" ] && break
    [ "$attempt" -lt 100 ] || {
        keep_picture start
        fail "the lock's digit boxes were never drawn"
    }
    sleep 0.2
done
for left in 25 95 165 235; do
    [ "$(colour_at $((pad_left + left + 30)) "$box_y")" = "255 255 255" ] || {
        keep_picture start
        fail "the digit box at $left is not an empty white box"
    }
done
background=$(colour_at "$beside_x" "$beside_y")
[ "$background" != "0 0 0" ] || {
    keep_picture start
    fail "the lock's background is the black of an empty cover"
}
# The lock's picture once its frames have come to rest (the keypad slides in): two dumps alike
# some time apart could both fall in a slide that a loaded machine holds up.
app_settled_after 'Passcode step shown: kPasscodeViewTypeLogin'
dump
lock=$(picture)

# 2. Each key that goes back elsewhere, and a click beside the boxes, reaches the lock (it says so)
# and the window stays what it was, meanwhile and after.
read -r x y <<<"$(at "$beside_x" "$beside_y")"
xvfb_pointer_at "$window" "$x" "$y"
xdotool windowfocus --sync "$window" 2>/dev/null || true
# Waits for the lock to say that $1 reached it (more lines matching $2 than $3), failing as soon
# as the window shows anything but the lock meanwhile; then checks the window once more.
expect_kept() {
    for _ in $(seq 150); do
        dump
        [ "$(picture)" = "$lock" ] || {
            keep_picture "$4"
            fail "$1 changed what the locked window shows (its picture is kept as xvfb-passcode-keys-$layout-$4.png)"
        }
        if [ "$(count "$2")" -gt "$3" ]; then
            dump
            [ "$(picture)" = "$lock" ] || {
                keep_picture "$4"
                fail "$1 changed what the locked window shows"
            }
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || fail "tallibo ended after $1"
        sleep 0.2
    done
    fail "$1 never reached the lock's step"
}
kept=$(count 'Passcode step kept')
xdotool key Escape
expect_kept "Escape" 'Passcode step kept' "$kept" escape
kept=$(count 'Passcode step kept')
xdotool key alt+Left
expect_kept "Alt+Left" 'Passcode step kept' "$kept" alt-left
# A click takes the keyboard's ring off the digits (as a click does on any screen), so the window
# is the lock when its four boxes are still empty on the lock's background.
shows_lock() {
    dump
    [ "$(colour_at "$beside_x" "$beside_y")" = "$background" ] || return 1
    for left in 25 95 165 235; do
        [ "$(colour_at $((pad_left + left + 30)) "$box_y")" = "255 255 255" ] || return 1
    done
}
tapped=$(count 'Passcode step tapped')
xdotool click 1
for _ in $(seq 150); do
    shows_lock || {
        keep_picture click
        fail "A click beside the boxes changed what the locked window shows (its picture is kept as xvfb-passcode-keys-$layout-click.png)"
    }
    [ "$(count 'Passcode step tapped')" -gt "$tapped" ] && break
    kill -0 "$pid" 2>/dev/null || fail "tallibo ended after a click beside the boxes"
    sleep 0.2
done
[ "$(count 'Passcode step tapped')" -gt "$tapped" ] || fail "A click beside the boxes never reached the lock's step"
shows_lock || {
    keep_picture click
    fail "A click beside the boxes changed what the locked window shows"
}
grep -q 'Lock lifted' "$log" && fail "the lock lifted without the code"

# 3. The right code lifts the lock; only now does the window show something else.
lifted=$(count 'Lock lifted')
xdotool type --delay 80 "$passcode"
wait_for_more 'Lock lifted' "$lifted" "the right code did not lift the lock"
for attempt in $(seq 100); do
    dump
    [ "$(picture)" != "$lock" ] && break
    [ "$attempt" -lt 100 ] || fail "the window still shows the lock after it lifted"
    sleep 0.2
done
grep -q "$passcode" "$log" && fail "the log holds the passcode"
app_stop "after the unlock"
echo "xvfb passcode keys ($layout): Escape, Alt+Left and a click beside the boxes left the lock as it was;" \
    "the right code lifted it"
