#!/usr/bin/env bash
# The window's chrome in a real window on a private X server, read from its pixels:
# 1. Recent opens from Home and is left again by its Back, by Escape and by Alt+Left (its Back used
#    to sit below the bar with no size, and a click there opened the row underneath);
# 2. a theme change recolours the bars already on screen at once (a dark theme kept a light bar).
#
# usage: run-xvfb-chrome.sh <path to tallibo>
set -euo pipefail

binary=$1
pixels="$(dirname "${BASH_SOURCE[0]}")/../../scripts/xwd-pixels.py"

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb chrome"
xvfb_run_privately 1 "$0" "$@"

app_begin

# Dumps the window to $work/window.xwd.
dump() {
    xwd -silent -id "$window" -out "$work/window.xwd" || fail "xwd could not dump the window"
}

# Prints what $pixels prints for the window's points ($2, $3) to ($2 + $4, $3 + $5), with $1 the
# command; the points are the app's, scaled to the window.
region() {
    local x y w h
    read -r x y <<<"$(app_at "$2" "$3")"
    read -r w h <<<"$(app_at "$4" "$5")"
    "$pixels" "$work/window.xwd" "$1" "$x" "$y" "$w" "$h"
}

# Waits up to five seconds for the title's pixels to be $1 again; fails with $2, leaving the last dump
# and the one Home's title was read from as pictures beside each other.
wait_for_bar() {
    for _ in $(seq 25); do
        dump
        [ "$(region digest 110 22 155 40)" = "$1" ] && return 0
        sleep 0.2
    done
    "$pixels" "$work/window.xwd" png "${TMPDIR:-/tmp}/xvfb-chrome-failed.png" || true
    "$pixels" "$work/home.xwd" png "${TMPDIR:-/tmp}/xvfb-chrome-reference.png" || true
    fail "$2"
}

# Opens Recent from Home's bar and checks that it shows.
open_recent() {
    app_click 45 42
    dump
    [ "$(region digest 110 22 155 40)" != "$home_bar" ] || fail "Recent did not open from Home ($1)"
}

app_first_start
app_open
app_settled_after 'Tab shown: Home'
dump
cp "$work/window.xwd" "$work/home.xwd"
home_bar=$(region digest 110 22 155 40)

# 1. Back, Escape and Alt+Left each leave Recent.
open_recent "for its Back"
app_click 50 42
wait_for_bar "$home_bar" "Recent's Back did not lead back to Home"
# Each key's pop has come to rest before the bar is read.
open_recent "for Escape"
app_press Escape
app_settled "Escape on Recent"
wait_for_bar "$home_bar" "Escape did not leave Recent"
open_recent "for Alt+Left"
app_press alt+Left
app_settled "Alt+Left on Recent"
wait_for_bar "$home_bar" "Alt+Left did not leave Recent"

# 2. A dark theme picked in Settings > App Themes recolours the bars already made: the Themes
#    screen's own and Home's. Each bar is dark, with a title that stands out from it.
dark_bar() {
    dump
    local r g b
    read -r r g b <<<"$(region colour 0 0 375 64)"
    [ $((2126 * r + 7152 * g + 722 * b)) -lt 800000 ] || {
        "$pixels" "$work/window.xwd" png "${TMPDIR:-/tmp}/xvfb-chrome-failed.png" || true
        fail "$1's bar is not dark after the theme change (its colour is $r $g $b)"
    }
    [ "$(region contrast 110 22 155 40)" -ge 100 ] || fail "$1's title does not stand out from its dark bar"
}
app_click 337 645 # Settings
app_click 114 359 # App Themes
app_click 187 119 # the selected theme, which opens the list
app_click 115 176 # Tallibo Dark
app_click 315 84  # Done
dark_bar "Themes"
app_click 37 645 # Home
dark_bar "Home"

app_stop "after the chrome checks"
echo "xvfb chrome: Recent's Back, Escape and Alt+Left lead back to Home; a dark theme recolours the bars on screen"
