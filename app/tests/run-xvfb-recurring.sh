#!/usr/bin/env bash
# Starts the app in a real window on a private X server with a repeating daily expense of 50
# booked ahead, walks Settings > Utilities > Recurring Transactions > Recurring Income & Expense to
# the template's editor, types a new amount of 75 on the amount screen, goes back, types 65 over it
# without clearing it, goes back, and checks with sqlite3 that the template holds 65, that the
# booked dates did not move, and that the rows already past keep 50 while the rows after the edit
# carry 65. Then it opens a backup made before the edit
# (`tallibo --open`, Yes) and checks that the restore added no row: no day holds two rents.
#
# usage: run-xvfb-recurring.sh <path to tallibo> <path to tallibo-seed-recurring>
set -euo pipefail

binary=$1
seed=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb recurring"
xvfb_run_privately 1 "$0" "$@"

app_begin

# The first start makes the store and its default account; the helper then adds the template.
app_first_start
"$seed" 50 Rent | grep -q '^seeded' || fail "the helper could not add the template"
dates_before=$(sqlite3 "$store" 'SELECT group_concat(date) FROM (SELECT date FROM Expense ORDER BY date)')
[ "$(sqlite3 "$store" 'SELECT COUNT(*) FROM Expense')" -ge 2 ] || fail "the template was not booked ahead"
# A backup of the store before the edit, as the app writes one: the store's snapshot as the
# archive's member "BPurseApp.sqlite", beside the two empty members of its log.
python3 - "$store" "$work/before-edit.tbk" <<'PY'
import os, sqlite3, sys, zipfile
store, archive = sys.argv[1], sys.argv[2]
snapshot = archive + ".sqlite"
source = sqlite3.connect(store)
target = sqlite3.connect(snapshot)
source.backup(target)
target.close()
source.close()
with zipfile.ZipFile(archive, "w", compression=zipfile.ZIP_DEFLATED) as z:
    z.write(snapshot, "BPurseApp.sqlite")
    z.writestr("BPurseApp.sqlite-shm", b"")
    z.writestr("BPurseApp.sqlite-wal", b"")
os.remove(snapshot)
PY

app_open

# Screens log as they are pushed, before their slide-in ends; a click during the slide is lost, so
# each click waits for what it opened to come to rest before the next one.
click() { # x y pattern what
    app_click_until "$@"
    app_settled_after "$3"
}
# One click, for a screen that says nothing in the log (app_click waits for its pixels to rest).
click_once() { # x y
    app_click "$@"
}

# The Settings tab, its Utilities row, the Utilities menu's Recurring Transactions row, the menu's
# Recurring Income & Expense row, the template's row and the editor's Amount row.
click 337 645 'Tab shown: Settings' "the Settings tab never showed"
click_once 187 259
click 187 193 'Recurring Transactions menu shown' "Utilities never opened the Recurring Transactions menu"
click 187 179 'Recurring list shown: 0 incomes, 1 expenses' "the menu never opened the list"
click 187 317 'Recurring editor shown: Rent \$50\.00' "the template's row never opened its editor"
click_once 187 124

# The amount screen takes the keyboard: two Backspaces clear "50", then the new amount.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --delay 80 BackSpace BackSpace || fail "xdotool could not press Backspace"
app_type "75" 80
app_settled "typing 75"
click 45 42 'Recurring editor shown: Rent \$75\.00' "Back never stored the new amount"

# Typing on the amount screen without clearing it first starts a new amount: 75, then 6 5, is 65
# (it used to append and give 7,565).
click_once 187 124
xdotool windowfocus --sync "$window" 2>/dev/null || true
app_type "65" 80
app_settled "typing 65"
click 45 42 'Recurring editor shown: Rent \$65\.00' "typing over 75 did not give 65"

app_stop "after a close request"

template=$(sqlite3 "$store" 'SELECT amount FROM RecurringTransactions')
[ "$template" = "65" ] || fail "the template holds the amount [$template]"
dates_after=$(sqlite3 "$store" 'SELECT group_concat(date) FROM (SELECT date FROM Expense ORDER BY date)')
[ "$dates_after" = "$dates_before" ] || fail "the booked dates moved: [$dates_before] became [$dates_after]"
amounts=$(sqlite3 "$store" 'SELECT group_concat(amount) FROM (SELECT amount FROM Expense ORDER BY date)')
# In date order: the past rows with 50, then the rows after the edits with 65.
[[ "$amounts" =~ ^(50,)+65(,65)*$ ]] \
    || fail "the rows carry the amounts [$amounts]: the past ones should keep 50, the later ones 65"

# Restoring the backup made before the edit: the later rows were booked again under new
# identities, and the backup's old ones must not come back beside them.
app_start --open "$work/before-edit.tbk"
xvfb_wait_for_line "$log" 'Asked to restore an opened backup' 300 >/dev/null || fail "the restore question never showed"
app_find_window
click 255 376 'Restore confirmed' "Yes could not be clicked"
xvfb_wait_for_line "$log" '^.*Restore successful' 600 >/dev/null || fail "the restore did not succeed"
click 187 363 'Restore alert closed' "the outcome alert could not be closed"
app_stop "after the restore"
doubled=$(sqlite3 "$store" 'SELECT COUNT(*) FROM (SELECT date FROM Expense GROUP BY date HAVING COUNT(*) > 1)')
[ "$doubled" -eq 0 ] || fail "the restore doubled $doubled occurrences: [$(sqlite3 "$store" \
    'SELECT group_concat(amount) FROM (SELECT amount FROM Expense ORDER BY date, amount)')]"
restored=$(sqlite3 "$store" 'SELECT group_concat(amount) FROM (SELECT amount FROM Expense ORDER BY date)')
[ "$restored" = "$amounts" ] || fail "the restore changed the rows: [$amounts] became [$restored]"
echo "xvfb recurring: the editor opened from Utilities stored 75, then 65 typed over it, for the later rows on their dates ($amounts);"\
    "restoring the backup made before the edit added none"

