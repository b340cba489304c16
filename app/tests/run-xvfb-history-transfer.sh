#!/usr/bin/env bash
# One side of a transfer deleted from History, in a real window on a private X server: the
# question names the other account, and its answer deletes both sides in the store, so that
# neither account is left a cent up or down.
#
# usage: run-xvfb-history-transfer.sh <path to tallibo> <path to tallibo-seed-transfer>
set -euo pipefail

binary=$1
seed=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb history transfer"
xvfb_run_privately 1 "$0" "$@"

# "name income expense" of each account from the cached totals, then from the rows, name order.
balances() {
    sqlite3 "$store" "SELECT name, printf('%.2f', COALESCE(totalIncome, 0)), printf('%.2f', COALESCE(totalExpense, 0)),
        printf('%.2f', (SELECT COALESCE(SUM(amount), 0) FROM Income WHERE Income.account = Account.rowid)),
        printf('%.2f', (SELECT COALESCE(SUM(amount), 0) FROM Expense WHERE Expense.account = Account.rowid))
        FROM Account ORDER BY name" | tr '\n' ';'
}

app_begin

# 1. A first start makes the store and its default account, Home.
app_first_start

# 2. Cash is added and 10 move from Home to Cash while the app is closed: an expense in Home, an
# income in Cash.
"$seed" 10 Cash | grep -q '^seeded transfer ' || fail "the helper could not book the transfer"
[ "$(sqlite3 "$store" "SELECT COUNT(*) FROM Expense WHERE category = 'Account Transfer'")" -eq 1 ] \
    || fail "the store does not hold the transfer's Home side"
[ "$(sqlite3 "$store" "SELECT COUNT(*) FROM Income WHERE category = 'Account Transfer'")" -eq 1 ] \
    || fail "the store does not hold the transfer's Cash side"
booked=$(balances)
[ "$booked" = "Cash|10.00|0.00|10.00|0.00;Home|0.00|10.00|0.00|10.00;" ] || fail "the transfer was booked as: $booked"

# 3. History, on the day kind, lists Home's side under today.
app_open
app_click_until 75 645 'Tab shown: History' "the click never opened History"
xvfb_wait_for_line "$log" '^.*History shown: ' 600 >/dev/null || fail "History never showed a period"
app_click_until 187 88 'History kinds shown' "the period button did nothing"
today=$(date +'%b %-d, %Y')
app_click_until 187 242 "History shown: $today: income \\\$0\\.00 \\(0 items\\), expense \\\$10\\.00 \\(1 item\\), rows 1" \
    "History did not show the transfer's side under today ($today)"

# 4. The row's delete button asks about both sides, naming Cash; the answer deletes both.
app_click_until 341 318 'Asked: This transaction is one side of a transfer with Cash\. Do you want to delete both sides\?' \
    "the delete button did not ask about the transfer's other side"
app_settled_after 'Asked: This transaction is one side of a transfer'
# The longer question makes the alert taller than the plain one; its right-hand button, Delete Both
# Sides, is found going down from where the plain alert's Ok sits.
deleted=""
for y in 372 384 396 408 420 432; do
    read -r x py <<<"$(app_at 255 "$y")"
    xvfb_pointer_at "$window" "$x" "$py" click 1 || true
    if xvfb_wait_for_line "$log" "History shown: $today: income \\\$0\\.00 \\(0 items\\), expense \\\$0\\.00 \\(0 items\\), rows 0" 100 >/dev/null; then
        deleted=yes
        break
    fi
done
[ -n "$deleted" ] || fail "Delete Both Sides did not delete the row"

app_stop "after a close request"
[ "$(sqlite3 "$store" 'SELECT COUNT(*) FROM Expense') $(sqlite3 "$store" 'SELECT COUNT(*) FROM Income')" = "0 0" ] \
    || fail "the store still holds a side of the transfer"
after=$(balances)
[ "$after" = "Cash|0.00|0.00|0.00|0.00;Home|0.00|0.00|0.00|0.00;" ] || fail "the balances after the deletion: $after"
echo "xvfb history transfer: deleting Home's side from History deleted Cash's too; both balances are back at 0.00"
