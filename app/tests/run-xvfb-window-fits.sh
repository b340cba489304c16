#!/usr/bin/env bash
# The window fits the desktop: on a 1280×800 screen the tablet (768×1024 points) is scaled down to
# fit, and a click on the History tab reaches the phone after the user resized its window; on a
# 2560×1600 screen with the desktop's scale factor at 2 (GDK_SCALE) the phone opens twice as large
# and takes clicks. The pixels go to the screen without OpenGL: no GL library is loaded.
#
# usage: run-xvfb-window-fits.sh <path to tallibo> [high-density]
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb window fits"
# With a second argument "high-density" the screen is 2560×1600 and only the scale factor is tried.
if [ "${2:-}" = high-density ]; then
    xvfb_high_density=1
    xvfb_screen=2560x1600x24
else
    xvfb_screen=1280x800x24
fi
xvfb_run_privately 1 "$0" "$@"

app_begin
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

fail() {
    echo "xvfb window fits: $*" >&2
    [ -f "$log" ] && { echo "--- tallibo.log ---" >&2; tail -n 20 "$log" >&2; }
    [ -f "$work/stderr" ] && { echo "--- standard error ---" >&2; tail -n 20 "$work/stderr" >&2; }
    exit 1
}

# Prints "x y width height" of the window $1.
geometry() {
    xdotool getwindowgeometry "$1" | awk '/Position/ { split($2, p, ","); x = p[1]; y = p[2] }
        /Geometry/ { split($2, g, "x"); print x, y, g[1], g[2] }'
}

# Starts tallibo with the arguments given and waits for it to start; the window id goes in $window.
start() {
    rm -rf "$work/home"
    "$binary" "$@" 2>"$work/stderr" &
    pid=$!
    # The tablet shows Home in a split view, which logs no tab.
    xvfb_wait_for_line "$log" 'Tab shown: Home|Fire DataSync' 300 >/dev/null || fail "$*: the app never started"
    window=$(xvfb_find_window '^Tallibo$') || fail "$*: xdotool could not find the window"
}

# Clicks the History tab of a window showing a device of $1×$2 points, whose tab bar item sits at
# ($3, $4) in points, wherever the content is within the window.
click_history() {
    local width height
    read -r _ _ width height < <(geometry "$window")
    local at
    at=$(awk -v w="$width" -v h="$height" -v dw="$1" -v dh="$2" -v px="$3" -v py="$4" 'BEGIN {
        s = w / dw; if (h / dh < s) s = h / dh
        printf "%d %d", (w - dw * s) / 2 + px * s, (h - dh * s) / 2 + py * s }')
    # shellcheck disable=SC2086 # x and y
    xvfb_click_until "$window" $at "$log" 'Tab shown: History' >/dev/null || fail "the click at $at ($width×$height) missed the History tab"
}

# A high-density desktop: the desktop's scale factor from GDK_SCALE (the Xft.dpi resource is read
# the same way; the unit tests cover reading it).
if [ -n "${xvfb_high_density:-}" ]; then
    GDK_SCALE=2 start --device "iPhone 6"
    read -r _ _ width height < <(geometry "$window")
    [ "$width" -eq 750 ] && [ "$height" -eq 1334 ] || fail "at GDK_SCALE=2 the phone's window is $width×$height, not 750×1334"
    click_history 375 667 75 645
    app_stop
    echo "xvfb window fits: on a 2560×1600 screen the desktop's scale factor is followed"
    exit 0
fi

# 1. The tablet on a small screen.
start --device iPad
read -r x y width height < <(geometry "$window")
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le 1280 ] && [ $((y + height)) -le 800 ] \
    || fail "the tablet's window ($width×$height at $x,$y) does not fit the 1280×800 screen"
[ $((width * 1024)) -le $((height * 768 + 1024)) ] && [ $((width * 1024)) -ge $((height * 768 - 1024)) ] \
    || fail "the tablet's window ($width×$height) lost the tablet's shape"
if grep -E -q 'libGL|swrast|_dri\.so' "/proc/$pid/maps"; then
    fail "OpenGL libraries were loaded: $(grep -E -o '[^/ ]*(libGL|swrast|_dri)[^ ]*' "/proc/$pid/maps" | sort -u | tr '\n' ' ')"
fi
app_stop

# 2. The phone, resized by the user: the content scales and still takes clicks.
start --device "iPhone 6"
app_settled_after 'Tab shown: Home'
# The size is looked at once the app has drawn its content at it, and come to rest.
app_mark_frames
xdotool windowsize --sync "$window" 300 700 || true
app_settled "the resize"
read -r _ _ width height < <(geometry "$window")
[ "$width" -eq 300 ] || fail "the window could not be resized (it is $width×$height)"
click_history 375 667 75 645
app_stop
echo "xvfb window fits: the tablet fits 1280×800 and a resized window takes clicks, without GL"
