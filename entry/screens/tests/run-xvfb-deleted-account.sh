#!/usr/bin/env bash
# An account deleted by another program while the add screen is open on it, in a real window on a
# private X server. The app starts on "Euro Savings", 7 is typed into the amount popup, then sqlite3
# deletes the account with its rows in one transaction, as another program does, and Ctrl+S asks to
# save. The save must write nothing (no row belongs to no account) and say which account is gone,
# with the form kept; Enter on its default button opens the account chooser.
#
# usage: run-xvfb-deleted-account.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb deleted account"
xvfb_run_privately 1 "$0" "$@"

# Rows of each kind whose account is not in the store.
orphans() {
    sqlite3 "$store" "SELECT (SELECT COUNT(*) FROM Expense WHERE account IS NULL OR account NOT IN (SELECT _id FROM Account))
        + (SELECT COUNT(*) FROM Income WHERE account IS NULL OR account NOT IN (SELECT _id FROM Account))"
}

app_begin

# 1. A first start makes the store with Home; Euro Savings is added beside it and made the default
# account, so that the add screen opens on it.
app_first_start
sqlite3 "$store" "BEGIN; UPDATE Account SET isDefault = 0;
    INSERT INTO Account (name, accountId, currencyCode, creationDate, isDefault, totalIncome, totalExpense,
        unixTimeStamp, modifiedTime)
    SELECT 'Euro Savings', 'euro-savings-id', 'EUR', creationDate, 1, 0, 0, unixTimeStamp, modifiedTime
    FROM Account WHERE name = 'Home'; COMMIT;" || fail "sqlite3 could not add Euro Savings"
savings=$(sqlite3 "$store" "SELECT _id FROM Account WHERE name = 'Euro Savings'")
[ -n "$savings" ] || fail "the store holds no Euro Savings"

# 2. The add screen on Euro Savings, with 7 in the amount popup.
app_open LANG=en_US.UTF-8
app_press_for 'Add screen shown' ctrl+n
app_settled_after 'Add screen shown'
app_click_until 187 209 'Amount popup opened' "the Amount row never opened the popup"
app_settled_after 'Amount popup opened'
app_type "7"
xdotool key Return
xvfb_wait_for_line "$log" 'Amount row shows: ' 600 >/dev/null || fail "the amount popup never reported an amount"
app_settled_after 'Amount row shows: '

# 3. Another program deletes the account with its rows, in one transaction.
sqlite3 "$store" "BEGIN; DELETE FROM Expense WHERE account = $savings; DELETE FROM Income WHERE account = $savings;
    DELETE FROM RecurringTransactions WHERE account = $savings; DELETE FROM Account WHERE _id = $savings; COMMIT;" \
    || fail "sqlite3 could not delete Euro Savings"

# 4. Ctrl+S: refused in words that name the account; nothing written, the screen stays.
message='Asked: The account "Euro Savings" was deleted by another program\. Choose another account for this transaction\.'
app_press_for "$message" ctrl+s
app_settled_after "$message"
[ "$(app_count 'Add screen saved')" -eq 0 ] || fail "the add screen said it saved"
[ "$(app_count 'Add screen closed|Add screen discarded')" -eq 0 ] || fail "the add screen went"
[ "$(orphans)" -eq 0 ] || fail "the store holds $(orphans) rows in no account"
[ "$(sqlite3 "$store" "SELECT COUNT(*) FROM Expense")" -eq 0 ] || fail "an expense was written"

# 5. Enter takes the default button, Choose Account, which opens the account chooser; Escape
# leaves it, and the form is still there with its amount. (The save on another account that
# follows is held by the screen tests.)
app_press_for 'Account popup opened' Return
app_settled_after 'Account popup opened'
app_press Escape
app_settled "Escape in the account chooser"
[ "$(app_count 'Add screen closed|Add screen discarded|Add screen saved')" -eq 0 ] || fail "the add screen went"

app_stop "after a close request"

[ "$(orphans)" -eq 0 ] || fail "the store holds $(orphans) rows in no account after the quit"
saved=$(sqlite3 "$store" "SELECT COUNT(*) FROM Expense")
[ "$saved" -eq 0 ] || fail "the store holds $saved expenses"
echo "xvfb deleted account: the save on the deleted account was refused in words, nothing was written, and its button opened the account chooser"
