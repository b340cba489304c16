#!/usr/bin/env bash
# shellcheck disable=SC2016 # amounts with their dollar sign in log patterns, not expansions
# History's Delete buttons by the keyboard alone in a real window on a private X server (xdotool
# keys; no click), on a store with four expenses of $1.10, $2.20, $3.30 and $4.40:
# 1. Tab past the list to the third row's Delete and Shift+Tab back to the second's: Enter asks
#    about that row, Escape answers the question, and Enter asks again about the same row.
# 2. The same reached by Tab from the first row's Delete; then Ok deletes that row, and the ring
#    goes on the Delete of the row that took its place, from where Tab goes on down the rows.
# 3. A search cancelled by the keys leaves the ring on the search field, from where Tab goes on.
# sqlite3 then reads the store: only the row confirmed was deleted.
#
# usage: run-xvfb-history-focus.sh <path to tallibo> <path to tallibo-seed-expense>
set -euo pipefail

binary=$1
seed=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb history focus"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_log_lines=80

app_first_start
for amount in 1.10 2.20 3.30 4.40; do
    "$seed" "$amount" Food | grep -q '^seeded ' || fail "the helper could not add the expense of $amount"
done
[ "$(sqlite3 "$store" 'SELECT COUNT(*) FROM Expense')" -eq 4 ] || fail "the store does not hold the four expenses"

# $1 as a pattern that matches only itself (a row's name holds a dollar sign and a dot).
literally() {
    printf '%s' "$1" | sed 's/[][\.*^$+?(){}|/]/\\&/g'
}

# The names of the rows' Delete buttons, in the order Tab meets them.
deletes=()
# Tabs from where the ring is until it has met $1 Delete buttons of rows, keeping their names.
tab_to_delete() {
    deletes=()
    for _ in $(seq 40); do
        went=$(focus_after Tab)
        if [[ "$went" == Delete,* ]]; then
            deletes+=("$went")
            [ "${#deletes[@]}" -eq "$1" ] && return 0
        fi
    done
    fail "Tab never reached the Delete of row $1 (met: ${deletes[*]})"
}

# Enter on the ringed Delete ($1) asks; Escape answers and the ring comes back on it; Enter asks
# again. The rows asked about go in $asked_first and $asked_again.
ask_twice() {
    local back
    app_ask_delete "Enter on $(last_focus) asked nothing"
    asked_first=$(last_asked)
    back=$(app_count "Focus: $(literally "$1")\$")
    app_press Escape
    app_wait_for_more "Focus: $(literally "$1")\$" "$back" "after Escape the ring did not come back on $1"
    app_settled
    [ "$(last_focus)" = "$1" ] || fail "after Escape the ring is on $(last_focus), not $1"
    app_ask_delete "the second Enter on $1 asked nothing"
    asked_again=$(last_asked)
}

app_open
app_show_history_tab
app_wait_for_history_rows 4 four

# 1. By Shift+Tab.
tab_to_delete 3
second="${deletes[1]}"
went=$(focus_after shift+Tab)
[ "$went" = "$second" ] || fail "Shift+Tab from ${deletes[2]} went to $went, not $second"
ask_twice "$second"
[ "$asked_first" = "$asked_again" ] || fail "by Shift+Tab: asked about Tag $asked_first, then about Tag $asked_again"
back=$(app_count "Focus: $(literally "$second")\$")
app_press Escape
app_wait_for_more "Focus: $(literally "$second")\$" "$back" "the second Escape left no ring on $second"
app_settled
[ "$(sqlite3 "$store" 'SELECT COUNT(*) FROM Expense')" -eq 4 ] || fail "answering the questions by Escape deleted a row"

# 2. By Tab from the first row's Delete; then the question's Ok deletes that row.
app_tab_to "${deletes[0]}" shift+Tab
went=$(focus_after Tab)
[ "$went" = "$second" ] || fail "Tab from ${deletes[0]} went to $went, not $second"
ask_twice "$second"
[ "$asked_first" = "$asked_again" ] || fail "by Tab: asked about Tag $asked_first, then about Tag $asked_again"
third="${deletes[2]}"
back=$(app_count "Focus: $(literally "$third")\$")
app_tab_to "Ok"
message="Space on the question's Ok deleted nothing" app_press_for 'History shown: .*rows 3' space
# The ring goes on the Delete of the row that took the deleted row's place, and Tab goes on below.
app_wait_for_more "Focus: $(literally "$third")\$" "$back" "after the delete the ring did not go on $third, the row that took its place"
app_settled
went=$(focus_after Tab)
if [[ "$went" != Delete,* ]] || [ "$went" = "$third" ] || [ "$went" = "${deletes[0]}" ]; then
    fail "Tab after the delete went to $went, not on to the next row's Delete"
fi

# 3. A search cancelled by the keys: the ring goes back where the user was, and Tab goes on.
message="Ctrl+F never reached the search field" app_press_for 'History search editing' ctrl+f
app_settled
searched=$(last_focus)
app_type "x" 100
xvfb_wait_for_line "$log" 'History search "x": rows 0' 600 >/dev/null || fail "the search for x did not run"
after_search=$(focus_after Tab)
message="Space on $after_search did not cancel the search" app_press_for 'History search cancelled' space
app_settled
went=$(focus_after Tab)
top=$(grep -m 1 -E 'Focus: ' "$log")
top="${top##*Focus: }"
[ "$went" != "$top" ] || fail "Tab after the cancelled search started again at the top ($top)"
[ "$went" != "$searched" ] || fail "the ring after the cancelled search was not on the search field"

app_press ctrl+q
app_wait_for_exit "Ctrl+Q"

left=$(app_stored_amounts)
deleted=$(echo "$second" | grep -oE '[0-9]+\.[0-9]{2}')
[ "$(sqlite3 "$store" 'SELECT COUNT(*) FROM Expense')" -eq 3 ] || fail "the store holds [$left], not three rows"
case " $left" in
*" $deleted "*) fail "the row confirmed ($second) is still in the store [$left]" ;;
esac
echo "xvfb history focus: the question came back about the same row by Shift+Tab and by Tab, only the row confirmed ($deleted) was deleted, and the ring went on the row that took its place [$left]"
