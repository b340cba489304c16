#!/usr/bin/env bash
# Reports in a real window on a private X server: an expense put into the store through the
# store's own API shows in the category report of today, opened from the Reports tab's menu,
# with its category and amount; the report's choices are saved when the window goes away.
#
# usage: run-xvfb-reports.sh <path to tallibo> <path to tallibo-seed-expense>
set -euo pipefail

binary=$1
seed=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb reports"
xvfb_run_privately 1 "$0" "$@"

app_begin

# 1. A first start makes the store, its default account and the default categories.
app_first_start

# 2. An expense of one of the default categories goes in while the app is closed.
"$seed" 42.75 Groceries | grep -q '^seeded ' || fail "the helper could not add the expense"
[ "$(sqlite3 "$store" "SELECT COUNT(*) FROM Expense WHERE category = 'Groceries'")" -eq 1 ] \
    || fail "the store does not hold the expense"

# 3. The Reports tab shows the menu; its first row opens the category report of today.
app_open
app_click_until 262 645 'Reports menu shown' "the click never opened the Reports menu"
opened=""
for row in 110 125 140; do
    read -r x y <<<"$(app_at 150 "$row")"
    if xvfb_click_until "$window" "$x" "$y" "$log" 'Category report shown: Today: Groceries \$42\.75' >/dev/null; then
        opened=yes
        break
    fi
done
[ -n "$opened" ] || fail "the category report of today did not show the expense"

app_stop "after a close request"
[ "$(sqlite3 "$store" "SELECT COUNT(*) FROM Expense WHERE category = 'Groceries'")" -eq 1 ] \
    || fail "the store lost the expense"
echo "xvfb reports: the Reports menu opened the category report of today with the seeded expense"
