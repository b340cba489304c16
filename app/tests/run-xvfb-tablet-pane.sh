#!/usr/bin/env bash
# The tablet's right pane in a real window on a private X server, read from its pixels:
# 1. the first start, on an empty home, shows the Balance card at the top of the pane;
# 2. Recent, opened from the side menu, shows its row's amount inside the pane;
# 3. Backup / Restore, Automatic Backup Service, App Themes and Reports, opened from the side
#    menu, draw nothing over the pane's right margin (its pixels are the pane's background), and
#    the Reports menu's rows reach across the pane.
#
# usage: run-xvfb-tablet-pane.sh <path to tallibo> <path to tallibo-seed-expense>
set -euo pipefail

binary=$1
seed=$2
pixels="$(dirname "${BASH_SOURCE[0]}")/../../scripts/xwd-pixels.py"

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb tablet pane"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_log_lines=40

# The tablet's points: 768 × 1024; the side menu takes the left 256, the pane the rest.
readonly pane_left=257 pane_right=768 bar_bottom=64

tablet_start() {
    env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" --device iPad &
    pid=$!
    xvfb_wait_for_line "$log" 'Fire DataSync' 300 >/dev/null || fail "the tablet never started"
    app_find_window
    sleep 2 # the first pane slides in
}

# The window's pixel of the tablet's point ($1, $2).
at() {
    echo "$(($1 * WIDTH / 768)) $(($2 * HEIGHT / 1024))"
}

dump() {
    xwd -silent -id "$window" -out "$work/window.xwd" || fail "xwd could not dump the window"
}

# Prints what $pixels prints for the tablet's points ($2, $3) to ($2 + $4, $3 + $5), $1 the command.
region() {
    local x y w h
    read -r x y <<<"$(at "$2" "$3")"
    read -r w h <<<"$(at "$4" "$5")"
    "$pixels" "$work/window.xwd" "$1" "$x" "$y" "$w" "$h"
}

# Keeps a picture of the window for the failure message, and fails with $1.
fail_with_picture() {
    local picture="${TMPDIR:-/tmp}/xvfb-tablet-pane-failed.png"
    "$pixels" "$work/window.xwd" png "$picture" || true
    fail "$1 (the window is in $picture)"
}

# Clicks the side menu's row $1 (0 Accounts … 7 Recent) and lets the pane slide in.
menu_row() {
    local x y
    read -r x y <<<"$(at 128 $((131 + 65 * $1)))"
    xdotool mousemove --sync --window "$window" "$x" "$y" click 1 || fail "xdotool could not click row $1"
    sleep 2
}

# The pane's bar title, as a digest of its pixels.
title() { region digest $((pane_left + 120)) 20 270 44; }

# Clicks the row at the tablet's point ($1, $2) once and waits for the screen it pushes: the
# pane's title changes; fails with $3.
push() {
    local x y before
    dump
    before=$(title)
    read -r x y <<<"$(at "$1" "$2")"
    xdotool mousemove --sync --window "$window" "$x" "$y" click 1 || fail "xdotool could not click ($1, $2)"
    pushed() { [ "$(title)" != "$before" ]; }
    wait_until pushed 5 || fail_with_picture "$3"
    sleep 1
}

# Waits up to $2 seconds for the shell test $1 to pass on fresh dumps of the window.
wait_until() {
    for _ in $(seq $(($2 * 4))); do
        dump
        eval "$1" && return 0
        sleep 0.25
    done
    return 1
}

# The pane's right margin, below its bar: one colour (the pane's background) with nothing on it.
margin_is_background() {
    [ "$(region contrast $((pane_right - 10)) $((bar_bottom + 20)) 9 600)" -le 8 ] \
        && [ "$(region colour $((pane_right - 10)) $((bar_bottom + 20)) 9 600)" = "$background" ]
}

# 1. The first start: the Balance card (its title and balance on a card) at the pane's top.
tablet_start
balance_card() { [ "$(region contrast $((pane_left + 40)) $((bar_bottom + 20)) 420 150)" -ge 60 ]; }
wait_until balance_card 10 || fail_with_picture "the first start shows no Balance card"
dump
# The background of the pane, beside the card at its left.
background=$(region colour $((pane_left + 1)) $((bar_bottom + 300)) 6 200)
app_stop "after the first start"

# 2. An expense of 42.75 goes in while the app is closed; Recent shows its amount in the pane.
"$seed" 42.75 Groceries | grep -q '^seeded ' || fail "the helper could not add the expense"
tablet_start
menu_row 7
# The amount at the right end of the first row: its pixels stand out in the pane.
recent_amount() { [ "$(region contrast $((pane_right - 200)) $((bar_bottom + 15)) 160 35)" -ge 60 ]; }
wait_until recent_amount 5 || fail_with_picture "Recent shows no amount inside the pane"

# 3. The screens that used to run off the pane.
menu_row 2
wait_until margin_is_background 5 || fail_with_picture "App Themes draws past the pane's right edge"
menu_row 3
wait_until margin_is_background 5 || fail_with_picture "the Reports menu draws past the pane's right edge"
# The menu's first row reaches across the pane: its card shows near the pane's right edge.
reports_row() { [ "$(region colour $((pane_right - 30)) $((bar_bottom + 40)) 8 8)" != "$background" ]; }
wait_until reports_row 5 || fail_with_picture "the Reports menu does not reach across the pane"
menu_row 4
push 500 $((bar_bottom + 60)) "Security's first row did not open Automatic Backup Service"
wait_until margin_is_background 5 || fail_with_picture "Automatic Backup Service draws past the pane's right edge"
menu_row 5
push 500 $((bar_bottom + 238)) "Utilities' row did not open Backup / Restore"
wait_until margin_is_background 5 || fail_with_picture "Backup / Restore draws past the pane's right edge"

app_stop "after the pane's screens"
echo "xvfb tablet pane: the Balance card, Recent's amount and the pane's screens fit the pane"
