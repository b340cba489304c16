#!/usr/bin/env bash
# shellcheck disable=SC2016 # amounts with their dollar sign in log patterns, not expansions
# A question about a History row belongs to that row, by the keyboard alone in a real window on a
# private X server (xdotool keys; no click), on the phone or the tablet, with thirteen expenses
# ($1.01 … $13.13), more rows than the list shows at once. For each of these rows:
#   1. the last row's Delete, reached by Tab down the whole list;
#   2. the first row's Delete, reached by Shift+Tab back up the list;
#   3. a middle row's Delete, reached by Tab from the first;
#   4. a row's Delete reached by Shift+Tab from the last row's, the list scrolled to its foot;
# Enter asks, Escape answers: the ring comes back on that very Delete (its "Focus: " line), and a
# second Enter asks about the same transaction ("Delete Tag"); then the question's Ok deletes it.
# sqlite3 then reads the store: the row chosen is gone and every other row stays, nine at the end.
# The walk down the list by Tab rings a row each time it rings the list.
#
# Used to go wrong: on the last row, Escape gave the ring to the row above, out of sight, and Enter
# and Ok then deleted that row instead.
#
# usage: run-xvfb-history-question.sh <path to tallibo> <path to tallibo-seed-expense> <phone|tablet>
set -euo pipefail

binary=$1
seed=$2
layout=$3

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb history question ($layout)"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_log_lines=100
[ "$layout" = phone ] || app_layout=tablet

# The app started and come to rest: on the phone its Home tab, on the tablet its first pane.
open_app() {
    if [ "$layout" = phone ]; then
        app_open
        return
    fi
    app_start
    app_wait_for_line_of_start 'Fire DataSync' "the tablet never settled after its start"
    app_find_window
    app_settled_after 'Fire DataSync'
}

# A first start makes the store.
open_app
app_stop "after the first start"
amounts=()
for n in $(seq 13); do
    amount=$(printf '%d.%02d' "$n" "$n")
    amounts+=("$amount")
    "$seed" "$amount" Food | grep -q '^seeded ' || fail "the helper could not add the expense of $amount"
done

# Enter on the ringed Delete $1 asks, Escape gives the ring back to $1, Enter asks about the same
# transaction again, and the question's Ok deletes it: the store then holds every amount it held
# but the one of $1.
ask_answer_and_delete() {
    local chosen=$1 first rows before went amount
    rows=$(sqlite3 "$store" 'SELECT COUNT(*) FROM Expense')
    before=$(app_stored_amounts)
    amount=$(echo "$chosen" | grep -oE '[0-9]+\.[0-9]{2}')
    [ "$(last_focus)" = "$chosen" ] || fail "the ring is on $(last_focus), not $chosen"
    app_ask_delete "Enter on $chosen asked nothing"
    first=$(last_asked)
    went=$(app_count 'Focus: ')
    app_press Escape
    app_wait_for_more 'Focus: ' "$went" "Escape on the question about $chosen left no ring anywhere"
    app_settled
    [ "$(last_focus)" = "$chosen" ] || fail "Escape on the question about $chosen gave the ring to $(last_focus)"
    app_ask_delete "the second Enter on $chosen asked nothing"
    [ "$(last_asked)" = "$first" ] || fail "the second Enter on $chosen asked about Tag $(last_asked), not Tag $first"
    app_tab_to "Ok"
    message="Space on the question's Ok deleted nothing" app_press_for "History shown: .*rows $((rows - 1))" space
    app_settled
    local now expected
    now=$(app_stored_amounts)
    expected=$(echo "$before" | tr ' ' '\n' | grep -v -x -F "$amount" | grep . | tr '\n' ' ' || true)
    [ "$now" = "$expected" ] || fail "deleting $chosen left [$now] in the store, not [$expected]"
}

open_app
if [ "$layout" = phone ]; then
    app_show_history_tab
else
    app_tab_to "Menu"
    message="Down on the side menu never rang History" app_press_for 'Focus: Menu › History$' Down
    message="Enter on the side menu's History never opened it" app_press_for 'Side menu opened: History' Return
fi
app_wait_for_history_rows 13 thirteen

# The rows' Delete buttons, in the order Tab meets them.
app_deletes_by_tab 60
[ "${#deletes[@]}" -eq 13 ] || fail "Tab met the Delete of ${#deletes[@]} rows, not 13: ${deletes[*]}"
# Each time the walk rang the list, it rang one of its rows: a list ringed without a row gives
# Enter nothing to act on.
if grep -qE 'Focus: Transactions$' "$log"; then
    fail "Tab rang the list of transactions without a row"
fi

# 1. The last row, reached by Tab down the list.
app_tab_to "${deletes[12]}" shift+Tab
ask_answer_and_delete "${deletes[12]}"
# 2. The first row, by Shift+Tab back up the list.
app_tab_to "${deletes[0]}" shift+Tab
ask_answer_and_delete "${deletes[0]}"
# 3. A middle row, by Tab from the first row's place.
app_tab_to "${deletes[6]}"
ask_answer_and_delete "${deletes[6]}"
# 4. By Shift+Tab from the last row left, with the list scrolled to its foot.
app_tab_to "${deletes[11]}"
app_tab_to "${deletes[9]}" shift+Tab
ask_answer_and_delete "${deletes[9]}"

app_press ctrl+q
app_wait_for_exit "Ctrl+Q"

left=$(app_stored_amounts)
[ "$(sqlite3 "$store" 'SELECT COUNT(*) FROM Expense')" -eq 9 ] || fail "the store holds [$left], not nine rows"
echo "xvfb history question ($layout): Escape gave the ring back to the row asked about, first, middle, last and from below, and Ok deleted that row alone [$left]"
