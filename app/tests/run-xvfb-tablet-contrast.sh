#!/usr/bin/env bash
# The texts of the tablet's side menu and of the screens it opens, read from the real window's
# pixels in the light and in the dark theme: each text measured against what is drawn behind it
# (the commonest colour around it) reads at 4.5:1 at least. The window is shown at its natural
# size, so no text is blurred by scaling.
#
# usage: run-xvfb-tablet-contrast.sh <path to tallibo> <path to tallibo-seed-expense>
set -euo pipefail

binary=$1
seed=$2
pixels="$(dirname "${BASH_SOURCE[0]}")/../../scripts/xwd-pixels.py"

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
# shellcheck source=SCRIPTDIR/../../scripts/xvfb-tablet-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-tablet-lib.sh"
xvfb_label="xvfb tablet contrast"
# shellcheck disable=SC2034 # read by xvfb_run_privately
xvfb_screen=1600x1200x24
xvfb_run_privately 1 "$0" "$@"

app_begin
app_log_lines=40
settings="$work/home/Preferences/standard.json"

readonly bar_bottom=64

faults=""
measured=0
# Measures the texts of the screen on show, one "name x y w h" a line on standard input: each
# rectangle holds one text and what is behind it.
measure() {
    local screen=$1 name x y w h ratio background text
    dump
    while read -r name x y w h; do
        [ -n "$name" ] || continue
        read -r ratio background text <<<"$(region text "$x" "$y" "$w" "$h")"
        measured=$((measured + 1))
        if [ "$ratio" -lt 450 ]; then
            faults+="  $theme $screen '$name': $((ratio / 100)).$(printf %02d $((ratio % 100))):1 (text $text on $background)"$'\n'
            "$pixels" "$work/window.xwd" png "${TMPDIR:-/tmp}/xvfb-tablet-contrast-$theme-$screen.png" || true
        fi
    done
}

use_theme() {
    python3 - "$settings" "$1" <<'EOF'
import json, sys
path, name = sys.argv[1], sys.argv[2]
with open(path) as f:
    settings = json.load(f)
settings["kAppThemeName"] = name
with open(path, "w") as f:
    json.dump(settings, f, indent=2)
EOF
}

# A first start makes the store; an expense goes in while the app is closed, for History and Recent.
tablet_start
app_stop "after the first start"
"$seed" 42.75 Groceries | grep -q '^seeded ' || fail "the helper could not add the expense"

for theme in light dark; do
    if [ "$theme" = light ]; then use_theme "Tallibo Light"; else use_theme "Tallibo Dark"; fi
    tablet_start

    menu_row 1
    measure history <<EOF
menu-Accounts 68 121 90 20
category 337 266 110 20
date 337 287 110 17
amount 640 266 110 22
expense-header 590 127 90 19
search 291 217 70 22
EOF
    menu_row 7
    measure recent <<EOF
date 296 109 110 19
category 296 131 90 19
amount 620 107 100 21
EOF
    menu_row 2
    measure themes <<EOF
selected-theme 285 95 100 17
top-categories 280 177 110 19
EOF
    menu_row 3
    measure reports <<EOF
category-reports 325 112 150 23
timeline-reports 325 262 150 23
selected-menu-row 68 316 100 20
EOF
    menu_row 4
    measure security <<EOF
automatic-backup 325 112 210 23
passcode-lock 325 162 130 23
EOF
    push 500 $((bar_bottom + 60)) "Security's first row did not open Automatic Backup Service"
    measure automatic-backup <<EOF
heading 425 127 180 24
description 286 186 452 15
sign-in-button 434 286 156 22
EOF
    menu_row 5
    measure utilities <<EOF
section-header 275 85 140 21
account-transfer 325 132 150 23
EOF
    push 500 $((bar_bottom + 238)) "Utilities' row did not open Backup / Restore"
    measure backup-restore <<EOF
email-backup 450 152 125 21
section-header 270 190 80 18
body 290 223 430 16
EOF
    menu_row 6
    measure settings <<EOF
account-settings 325 112 150 23
categories 325 398 110 23
EOF
    app_stop "after the $theme theme's screens"
done

[ -z "$faults" ] || fail "texts under 4.5:1 (pictures in ${TMPDIR:-/tmp}/xvfb-tablet-contrast-*.png):"$'\n'"$faults"
echo "xvfb tablet contrast: $measured texts of the side menu's screens read at 4.5:1 or more in the light and dark themes"
