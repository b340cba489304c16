#!/usr/bin/env bash
# Home's Top Categories in a real window on a private X server: with more categories than the pie
# has slices of their own, the label of the largest one is its share of all the spending in the
# store (the rest make one "Others" slice), not of the top eight alone.
#
# usage: run-xvfb-top-categories.sh <path to tallibo> <path to tallibo-seed-expense>
set -euo pipefail

binary=$1
seed=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb top categories"
xvfb_run_privately 1 "$0" "$@"

app_begin

# 1. A first start makes the store and its default account.
app_first_start

# 2. Rent and nine smaller categories go in while the app is closed: ten categories, two past the
# eight slices of their own.
"$seed" 1720 Rent | grep -q '^seeded ' || fail "the helper could not add the rent"
for pair in Food:40 Travel:40 Books:40 Fuel:40 Phone:30 Gym:30 Music:30 Gifts:15 Pets:15; do
    "$seed" "${pair#*:}" "${pair%%:*}" | grep -q '^seeded ' || fail "the helper could not add ${pair%%:*}"
done
# Rent's share of all the spending, as the store gives it.
share=$(sqlite3 "$store" "SELECT printf('%.1f%%', 100.0 * (SELECT SUM(amount) FROM Expense WHERE category = 'Rent')
    / SUM(amount)) FROM Expense")
[ "$share" = "86.0%" ] || fail "the store's rent share is $share"

# 3. Home's Top Categories table opens the pie of the period's categories.
app_open
# The table's first row (Rent), under its caption; the rows below it open the same pie.
shown=""
for y in 335 350 320 370; do
    read -r x py <<<"$(app_at 100 "$y")"
    if shown=$(xvfb_click_until "$window" "$x" "$py" "$log" 'Top list shown: '); then
        break
    fi
    shown=""
done
[ -n "$shown" ] || fail "a click on the Top Categories table never opened the pie"
label=$(sed -E 's/.*Top list shown: Rent ([0-9.]+%).*/\1/' <<<"$shown")
[ "$label" = "$share" ] || fail "the pie labels Rent $label where the store gives $share: $shown"
# Slices too thin for a label draw none; the rest still has its slice.
grep -q ', Others' <<<"$shown" || fail "the categories past the eighth have no slice: $shown"

app_stop "after a close request"
echo "xvfb top categories: the pie labels Rent $label, its share of all the spending in the store"
