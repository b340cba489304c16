#!/usr/bin/env bash
# The app in a real window, driven by keys typed ahead: ten times Ctrl+N, an amount, Enter and
# Ctrl+S, all in one go with 50 ms between the keys, faster than the screens and popups they open
# and close can move. Each key waits for the views it goes to and none is dropped: ten forms are
# saved, and sqlite3 then finds the ten expenses with the amounts typed, in order.
#
# usage: run-xvfb-typed-ahead.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb typed ahead"
xvfb_run_privately 3 "$0" "$@"

app_begin
app_log_lines=120

app_open
app_settled_after 'Tab shown: Home'

# Amounts 11 to 20, each typed digit by digit: the first digit opens the amount popup, the second
# goes into it while it still opens.
keys=()
expected=""
for amount in $(seq 11 20); do
    keys+=(ctrl+n)
    for digit in $(echo "$amount" | grep -o .); do
        keys+=("$digit")
    done
    keys+=(Return ctrl+s)
    expected="${expected:+$expected,}$amount"
done

saved_before=$(app_count 'Add screen saved: ')
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --delay 50 "${keys[@]}" || fail "xdotool could not press the keys"
# Only the end is waited for: the tenth save (bounded as every wait is), then the frames coming
# to rest.
saved=0
for _ in $(seq "${app_wait_tenths:-600}"); do
    saved=$(($(app_count 'Add screen saved: ') - saved_before))
    [ "$saved" -ge 10 ] && break
    kill -0 "$pid" 2>/dev/null || fail "tallibo ended after $saved of ten forms typed ahead were saved"
    sleep 0.1
done
[ "$saved" -eq 10 ] || fail "of ten forms typed ahead, $saved were saved"
app_settled_after 'Add screen saved: '

app_press ctrl+q
app_wait_for_exit "Ctrl+Q"

count=$(sqlite3 "$store" "SELECT COUNT(*) FROM Expense")
[ "$count" -eq 10 ] || fail "the store holds $count expenses, not 10"
amounts=$(sqlite3 "$store" "SELECT group_concat(amount, ',') FROM (SELECT CAST(amount AS INTEGER) AS amount FROM Expense ORDER BY date, rowid)")
[ "$amounts" = "$expected" ] || fail "the store holds the amounts [$amounts], not [$expected]"
echo "xvfb typed ahead: ten forms typed ahead at 50 ms a key (Ctrl+N, amount, Enter, Ctrl+S), ten expenses saved in order"
