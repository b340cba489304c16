#!/usr/bin/env bash
# Screens that show the store's figures follow it, in a real window on a private X server (they
# used to keep what they showed when they opened):
# 1. Accounts, opened from Home, while an expense is added through the + tab: once the add screen
#    has closed, its card shows the new totals, pixel for pixel what the Accounts screen shows when
#    it is opened afresh;
# 2. History, open while `tallibo --open` restores a backup that holds rows of its account: its
#    header and rows show them as soon as the restore ends, pixel for pixel what History shows
#    when it is shown afresh.
# The store is checked at the end.
#
# usage: run-xvfb-figures-follow.sh <path to tallibo> <path to tallibo-make-backup>
set -euo pipefail

binary=$1
make_backup=$2
pixels="$(dirname "${BASH_SOURCE[0]}")/../../scripts/xwd-pixels.py"

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb figures follow"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_log_lines=80
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# The regions compared, in the app's points: the Accounts screen's first card, and History's
# header (account, balance, period, income and expense) with its first row.
card="0 64 375 190"
history="0 0 375 340"
# History's trace once it shows the restored expense beside the one added (15 + 42.50).
# shellcheck disable=SC2016 # a pattern, not an expansion
restored='History shown: .*expense \$57\.50 \(2 items\)'

count() { grep -c -E "$1" "$log" 2>/dev/null || true; }

# Waits up to thirty seconds for more than $2 lines matching $1; fails with $3.
wait_for_more() {
    for _ in $(seq 300); do
        [ "$(count "$1")" -gt "$2" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "tallibo ended: $3"
        sleep 0.1
    done
    fail "$3"
}

# Clicks the point ($1, $2) until more lines match $3 than before the first click; fails with $4.
click_until_more() {
    local before x y
    before=$(count "$3")
    read -r x y <<<"$(app_at "$1" "$2")"
    for _ in 1 2 3 4 5; do
        xvfb_pointer_at "$window" "$x" "$y" click 1 || true
        for _ in $(seq 20); do
            [ "$(count "$3")" -gt "$before" ] && return 0
            sleep 0.1
        done
    done
    fail "$4"
}

# Prints the digest of the region "$1" (x y width height in points) of the window once it has
# stopped changing: four dumps in a row alike, over a second and a half at least (two dumps alike
# a moment apart can both fall in a fade that a loaded machine has not drawn on), thirty seconds
# at most. The settled dump stays as $2.xwd in the scratch folder for `same_figures`; when it never
# settles, the last one is kept as $2.png in the temporary folder.
settled() {
    local px py pw ph x y w h last="" now alike=0
    read -r px py pw ph <<<"$1"
    read -r x y <<<"$(app_at "$px" "$py")"
    read -r w h <<<"$(app_at "$pw" "$ph")"
    for _ in $(seq 60); do
        xwd -silent -id "$window" -out "$work/window.xwd" || return 1
        now=$("$pixels" "$work/window.xwd" digest "$x" "$y" "$w" "$h")
        if [ "$now" = "$last" ]; then
            alike=$((alike + 1))
        else
            alike=0
        fi
        if [ "$alike" -ge 3 ]; then
            cp "$work/window.xwd" "$work/$2.xwd"
            echo "$now"
            return 0
        fi
        last=$now
        sleep 0.5
    done
    "$pixels" "$work/window.xwd" png "${TMPDIR:-/tmp}/xvfb-figures-follow-$2.png" || true
    return 1
}

# Checks that the settled dumps named $1 and $2 show the region "$3" alike; fails with $4 after
# keeping them as PNGs in the temporary folder. A figure drawn otherwise changes pixels by far more
# than $faint levels; two dumps apart by no more than that (the last step of a fade a starved app
# drew late) show the same figures.
faint=32
same_figures() {
    local px py pw ph x y w h name count largest bx by bw bh
    read -r px py pw ph <<<"$3"
    read -r x y <<<"$(app_at "$px" "$py")"
    read -r w h <<<"$(app_at "$pw" "$ph")"
    read -r count largest bx by bw bh <<<"$("$pixels" "$work/$1.xwd" compare "$work/$2.xwd" "$x" "$y" "$w" "$h" "$faint")"
    [ -n "$count" ] || fail "the dumps $1 and $2 could not be compared"
    [ "$count" -eq 0 ] && return 0
    for name in "$1" "$2"; do
        "$pixels" "$work/$name.xwd" png "${TMPDIR:-/tmp}/xvfb-figures-follow-$name.png" || true
    done
    fail "$4: $count pixels differ by more than $faint levels (at most $largest), within $bx,$by ${bw}x$bh of the window" \
        "(the two are kept as ${TMPDIR:-/tmp}/xvfb-figures-follow-{$1,$2}.png)"
}

# 1. A first start makes the store; then a backup that holds an expense of Home (42.50, Food),
# which is deleted again.
app_first_start
"$make_backup" "$work/Home.tbk" 1 home | grep -q '^backup ' || fail "the helper could not make the backup"
[ "$(sqlite3 "$store" "SELECT COUNT(*) FROM Expense")" -eq 0 ] || fail "the backup's expense was not deleted"

# 2. Accounts from Home's bar, then an expense of 15 through the + tab and its amount popup. When
# the add screen has gone, the card shows it, as a fresh Accounts screen does.
app_open
click_until_more 340 42 'Accounts screen shown' "Home's account-list button never opened the Accounts screen"
before=$(settled "$card" accounts-before) || fail "the Accounts screen never settled"
listed=$(count 'Account cards listed')
click_until_more 187 645 'Add screen shown' "the + tab never opened the add screen"
app_settled_after 'Add screen shown' # the screen slides in
click_until_more 187 209 'Amount popup opened' "the Amount row never opened the popup"
app_settled_after 'Amount popup opened' # the popup springs open
app_type "15"
xdotool key Return
xvfb_wait_for_line "$log" 'Amount row shows: ' 600 >/dev/null || fail "the amount popup never reported an amount"
app_settled_after 'Amount row shows: ' # the popup closes
click_until_more 187 625 'Save Expense: True' "Done never saved the expense"
wait_for_more 'Account cards listed' "$listed" "the Accounts screen did not read the store again after the add"
after=$(settled "$card" accounts-after) || fail "the Accounts screen never settled after the add"
[ "$after" != "$before" ] || fail "the Accounts screen still shows what it showed before the expense"
app_click 50 42 # Back to Home
click_until_more 340 42 'Accounts screen shown' "the Accounts screen could not be opened again"
fresh=$(settled "$card" accounts-fresh) || fail "the fresh Accounts screen never settled"
[ "$fresh" = "$after" ] || same_figures accounts-after accounts-fresh "$card" "the Accounts screen open during the add shows other figures than a fresh one"

# 3. History, then the backup opened from the desktop and restored after "Yes". History shows the
# restored expense as soon as the restore ends (its figures are in the log), and a fresh showing
# looks the same.
click_until_more 112 645 'History shown: ' "the History tab never showed History"
before=$(settled "$history" history-before) || fail "History never settled"
timeout 60 "$binary" --open "$work/Home.tbk" || fail "the second start with the backup failed"
xvfb_wait_for_line "$log" 'Asked to restore an opened backup' 300 >/dev/null || fail "the restore question never showed"
app_settled_after 'Asked to restore an opened backup' # the alert springs open
click_until_more 255 376 'Restore confirmed' "Yes could not be clicked"
xvfb_wait_for_line "$log" 'Restore successful' 600 >/dev/null || fail "the restore did not succeed"
xvfb_wait_for_line "$log" "$restored" 300 >/dev/null \
    || fail "History, open during the restore, never showed the restored expense"
app_settled_after 'Restore successful' # the outcome alert springs open
click_until_more 187 363 'Restore alert closed' "the outcome alert could not be closed"
after=$(settled "$history" history-after) || fail "History never settled after the restore"
[ "$after" != "$before" ] || fail "History still shows what it showed before the restore"
click_until_more 37 645 'Tab shown: Home' "the Home tab could not be clicked"
shown=$(count "$restored")
click_until_more 112 645 'History shown: ' "the History tab could not be shown again"
wait_for_more "$restored" "$shown" "History shown afresh did not show the restored expense"
fresh=$(settled "$history" history-fresh) || fail "History shown afresh never settled"
[ "$fresh" = "$after" ] || same_figures history-after history-fresh "$history" "History open during the restore shows other figures than History shown afresh"

app_stop "after the checks"
total=$(sqlite3 "$store" "SELECT printf('%.2f', CAST(totalExpense AS REAL)) FROM Account WHERE isDefault = 1")
[ "$total" = "57.50" ] || fail "the store's Home holds expenses of $total, not 57.50"
echo "xvfb figures follow: Accounts showed the expense added through the + tab and History the restored one," \
    "each as a fresh screen shows them"
