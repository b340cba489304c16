#!/usr/bin/env bash
# Starts tallibo in a real window on a private X server, clicks the account-list button at the
# right of Home's bar, the Accounts screen's "Add Account" button, types a name, clicks Done, and
# checks with sqlite3 that the store holds the new account, last in the user's order, with its
# opening-balance row.
#
# usage: run-xvfb-accounts.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb accounts"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_open

# Home's account-list button at the right of the bar, the Accounts screen's round "Add Account"
# button above the tab bar, and the popup's Done at the top right of its panel.
app_click_until 340 42 'Accounts screen shown' "Home's account-list button never opened the Accounts screen"
app_click_until 187 568 'Add account popup shown' "the Add Account button never opened the popup"
sleep 1
app_type "Travel" 50
sleep 0.5
app_click_until 330 222 'Account added' "Done never added the account"

app_stop "after a close request"

accounts=$(sqlite3 "$store" "SELECT name || ':' || isDefault FROM Account ORDER BY name")
[ "$accounts" = "$(printf 'Home:1\nTravel:0')" ] || fail "the store holds the accounts [$accounts]"
last=$(sqlite3 "$store" "SELECT name FROM AccountOrderRecord ORDER BY \"index\" DESC LIMIT 1")
[ "$last" = "Travel" ] || fail "the last account of the order is [$last]"
opening=$(sqlite3 "$store" "SELECT i.category || ':' || i.isOpeningBalance FROM Income i JOIN Account a ON i.account = a.rowid WHERE a.name = 'Travel'" 2>&1) \
    || fail "the opening balance could not be read: $opening"
echo "xvfb accounts: Home opened the Accounts screen and a new account Travel reached the store ($opening)"
