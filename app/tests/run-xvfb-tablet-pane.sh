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
# shellcheck source=SCRIPTDIR/../../scripts/xvfb-tablet-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-tablet-lib.sh"
xvfb_label="xvfb tablet pane"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_log_lines=40

readonly pane_left=257 pane_right=768 bar_bottom=64

# The pane's right margin, below its bar: one colour (the pane's background) with nothing on it.
margin_is_background() {
    [ "$(region contrast $((pane_right - 10)) $((bar_bottom + 20)) 9 600)" -le 8 ] \
        && [ "$(region colour $((pane_right - 10)) $((bar_bottom + 20)) 9 600)" = "$background" ]
}

# 1. The first start: the Balance card (its title and balance on a card) at the pane's top.
tablet_start
balance_card() { [ "$(region contrast $((pane_left + 40)) $((bar_bottom + 20)) 420 150)" -ge 60 ]; }
wait_until balance_card 60 || fail_with_picture "the first start shows no Balance card"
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
wait_until recent_amount 60 || fail_with_picture "Recent shows no amount inside the pane"

# 3. The screens that used to run off the pane.
menu_row 2
wait_until margin_is_background 60 || fail_with_picture "App Themes draws past the pane's right edge"
menu_row 3
wait_until margin_is_background 60 || fail_with_picture "the Reports menu draws past the pane's right edge"
# The menu's first row reaches across the pane: its card shows near the pane's right edge.
reports_row() { [ "$(region colour $((pane_right - 30)) $((bar_bottom + 40)) 8 8)" != "$background" ]; }
wait_until reports_row 60 || fail_with_picture "the Reports menu does not reach across the pane"
menu_row 4
push 500 $((bar_bottom + 60)) "Security's first row did not open Automatic Backup Service"
wait_until margin_is_background 60 || fail_with_picture "Automatic Backup Service draws past the pane's right edge"
menu_row 5
push 500 $((bar_bottom + 238)) "Utilities' row did not open Backup / Restore"
wait_until margin_is_background 60 || fail_with_picture "Backup / Restore draws past the pane's right edge"

app_stop "after the pane's screens"
echo "xvfb tablet pane: the Balance card, Recent's amount and the pane's screens fit the pane"
