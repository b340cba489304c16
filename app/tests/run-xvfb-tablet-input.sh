#!/usr/bin/env bash
# The tablet (`--device iPad`) in a real window on a private X server, one case a run:
#
# sheet:  with a repeating daily expense of 50 booked ahead, Utilities > Recurring Transactions >
#         Recurring Income & Expense opens the template's editor as a sheet; a click on the
#         sheet's blank space and one on its Amount row keep it open (each used to close it), a
#         new amount of 75 is typed on the amount screen inside the sheet, and Back stores it:
#         sqlite3 reads 75 in the template afterwards.
# escape: the Home pane's "+" opens the new-transaction form, 12.50 is typed into its amount
#         popup, and Escape asks whether to discard it (it used to do nothing, so the form could
#         only be left by saving); Keep Editing keeps the form, Escape and Discard leave it, and
#         sqlite3 finds no expense stored.
#
# usage: run-xvfb-tablet-input.sh <path to tallibo> <path to tallibo-seed-recurring> <sheet|escape>
set -euo pipefail

binary=$1
seed=$2
case=$3

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb tablet input ($case)"
xvfb_run_privately 1 "$0" "$@"

app_device="iPad"
app_begin
app_log_lines=60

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
# One click, for a place that says nothing in the log (a second click could hit what it opened);
# it may draw nothing either: its release and the frames after it tell when it has come to rest.
click_once() { # x y
    local x y
    read -r x y <<<"$(at "$1" "$2")"
    app_mark_release
    xvfb_pointer_at "$window" "$x" "$y" click 1 || fail "xdotool could not click ($1, $2)"
    app_settle "a click at ($1, $2)"
}
# Presses the key $1 with the window focused.
press() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key "$1" || fail "xdotool could not press $1"
}
# Waits up to fifteen seconds for one more line matching $1 than $2; fails with $3.
wait_for_more() {
    for _ in $(seq 150); do
        [ "$(count "$1")" -gt "$2" ] && return 0
        sleep 0.1
    done
    fail "$3"
}
# How many lines of the log match $1 (0 before the log exists).
count() {
    local lines=0
    if [ -f "$log" ]; then
        lines=$(grep -c -E "$1" "$log" || true)
    fi
    echo "${lines:-0}"
}
# The tablet shows no tab bar to log "Tab shown: Home"; a start has settled once its data sync
# fires. Starts the app, waits for that and finds its window.
tablet_start() {
    local started
    started=$(count 'Fire DataSync')
    app_start
    for _ in $(seq 600); do
        [ "$(count 'Fire DataSync')" -gt "$started" ] && break
        kill -0 "$pid" 2>/dev/null || fail "tallibo ended during start $app_starts"
        sleep 0.1
    done
    [ "$(count 'Fire DataSync')" -gt "$started" ] || fail "start $app_starts never settled"
    app_find_window
    app_settled_after 'Fire DataSync'
}
# A first start, which makes the store with its default account and categories, and a close.
tablet_first_start() {
    tablet_start
    app_stop "after the first start"
}

case "$case" in
sheet)
    tablet_first_start
    "$seed" 50 Rent | grep -q '^seeded' || fail "the helper could not add the template"
    tablet_start

    # The side menu's Utilities, its Recurring Transactions row, the menu's Recurring Income &
    # Expense row and the template's row, which opens the editor as a sheet over the pane.
    click_once 128 456
    click_until 512 194 'Recurring Transactions menu shown' "Utilities never opened the Recurring Transactions menu"
    click_until 512 178 'Recurring list shown: 0 incomes, 1 expenses' "the menu never opened the list"
    click_until 541 316 'Recurring editor shown: Rent \$50\.00' "the template's row never opened its editor"

    # The sheet's blank space below its rows, then its Amount row; the amount screen takes the
    # keyboard once its slide-in has ended (keys sent during the slide reach the sheet): Backspaces
    # clear "50" (one more does nothing on an empty amount), then the new amount, and the sheet's
    # Back.
    click_once 384 780
    click_once 384 135
    press BackSpace
    press BackSpace
    press BackSpace
    app_type "75" 80
    app_settled "typing 75"
    click_until 83 56 'Recurring editor shown: Rent \$75\.00' \
        "Back never stored the new amount: the sheet closed at a click inside it"

    app_stop "after a close request"
    template=$(sqlite3 "$store" 'SELECT amount FROM RecurringTransactions')
    [ "$template" = "75" ] || fail "the template holds the amount [$template]"
    echo "xvfb tablet input: clicks inside the editor sheet kept it open and its amount screen stored 75"
    ;;
escape)
    tablet_first_start
    tablet_start

    # The Home pane's "+" under its period card, then the form's Amount row; 12.50 on the keyboard.
    click_until 512 686 'Add screen shown' "the Home pane's + never opened the new-transaction form"
    click_until 384 208 'Amount popup opened' "the Amount row never opened the popup"
    app_type "12.50"
    press Return
    xvfb_wait_for_line "$log" 'Amount row shows: \$12\.50' 600 >/dev/null || fail "the amount popup never set 12.50"
    app_settled_after 'Amount row shows: \$12\.50'

    # Escape asks; Keep Editing keeps the form; Escape again, and Discard leaves it. The question
    # is a 270-point alert in the middle of the screen, one line over its two buttons side by side:
    # Keep Editing at the left, Discard at the right.
    keep_x=316 keep_y=539 discard_x=451 discard_y=539
    asked=$(count 'Asked to discard the add screen')
    press Escape
    wait_for_more 'Asked to discard the add screen' "$asked" "Escape did not offer to discard the typed form"
    app_settled_after 'Asked to discard the add screen'
    click_once "$keep_x" "$keep_y"
    [ "$(count 'Add screen (discarded|closed)')" -eq 0 ] || fail "Keep Editing left the form"
    asked=$(count 'Asked to discard the add screen')
    press Escape
    wait_for_more 'Asked to discard the add screen' "$asked" "Escape did not ask again after Keep Editing"
    click_until "$discard_x" "$discard_y" 'Add screen discarded' "Discard did not leave the form"

    app_stop "after a close request"
    stored=$(sqlite3 "$store" 'SELECT COUNT(*) FROM Expense')
    [ "$stored" -eq 0 ] || fail "the store holds $stored expenses after the form was discarded"
    echo "xvfb tablet input: Escape on the typed form asked, Keep Editing kept it, Discard stored nothing"
    ;;
*)
    echo "usage: $0 <tallibo> <tallibo-seed-recurring> <sheet|escape>" >&2
    exit 2
    ;;
esac
