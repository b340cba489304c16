#!/usr/bin/env bash
# shellcheck disable=SC2016 # amounts with their dollar sign, not expansions
# Rows another program writes while the app is open, in a real window on a private X server. The
# balance used to ignore them for good: with the app on Home, 1,000 expenses added by another
# program left Home's balance at $0.00, a clean close vouched for it, and after a restart the
# app's own next expense of 7 showed -$7.00.
# 1. With the app on Home, another program adds 1,000 expenses of 11 in one transaction and ten
#    more one at a time: Home's balance card shows them all within seconds, and so does the store.
# 2. Five more just before a close: the close does not mark the store closed cleanly, and the next
#    start shows them too.
# 3. The app's own expense of 7, through the + tab: the card and the store hold every row, and with
#    nobody else writing, this close is a clean one.
#
# usage: run-xvfb-outside-writes.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb outside writes"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_log_lines=60
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# Another program's expenses of 11 in Home, dated an hour ago: $1 rows in each of $2 transactions.
outside_expenses() {
    python3 - "$store" "$1" "$2" <<'PY'
import sqlite3, sys, time
path, rows, transactions = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
connection = sqlite3.connect(path, isolation_level=None, timeout=30)
home = connection.execute("SELECT _id FROM Account WHERE isDefault = 1").fetchone()[0]
when = time.time() - 3600
for _ in range(transactions):
    connection.execute("BEGIN")
    connection.executemany("INSERT INTO Expense (amount, category, date, account) VALUES ('11', 'Outside', ?, ?)",
                           [(when, home)] * rows)
    connection.execute("COMMIT")
connection.close()
PY
}

# The total expense of Home in the store, as a number of cents.
stored_expense() {
    sqlite3 "$store" "SELECT CAST(ROUND(CAST(totalExpense AS REAL) * 100) AS INTEGER) FROM Account WHERE isDefault = 1"
}

# 1. Written elsewhere while the app shows Home.
app_first_start
app_open
app_wait_for_balance '$0.00' "at the start"
outside_expenses 1000 1
outside_expenses 1 10
app_wait_for_balance '-$11,110.00' "after the rows written elsewhere"
[ "$(stored_expense)" = "1111000" ] || fail "the store's total expense is $(stored_expense) cents, not 1111000"

# 2. Just before a close: not vouched for, and counted at the next start.
outside_expenses 5 1
app_stop "after the rows written elsewhere"
[ ! -e "$store-closed" ] || fail "the close vouched for a store another program wrote"
app_open
app_wait_for_balance '-$11,165.00' "after a restart"

# 3. The app's own expense of 7: the + tab, the Amount row and its popup, Done.
app_add_expense_by_clicks 7
app_wait_for_balance '-$11,172.00' "after the app's own expense"
app_stop "after the app's own expense"
[ "$(stored_expense)" = "1117200" ] || fail "the store's total expense is $(stored_expense) cents, not 1117200"
[ "$(sqlite3 "$store" "SELECT COUNT(*) FROM Expense")" = "1016" ] || fail "the store lost rows"
[ -e "$store-closed" ] || fail "a session nobody else wrote to was not closed cleanly"
echo "xvfb outside writes: Home's balance followed 1,015 rows written elsewhere and the app's own, through a restart"
