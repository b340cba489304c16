#!/usr/bin/env bash
# Input given while the app was busy, in a real window on the phone, with the store read afterwards:
#
#   lock          another program holds the store's write lock; Ctrl+S on a new expense waits for
#                 it, and Return and Ctrl+S pressed during the wait are dropped when the save ends
#                 in its failure message: the message stays up until answered, the form keeps its
#                 amount, and nothing is saved.
#   double-click  a double click on Done saves the expense once, and its second click, given while
#                 the form closed, does not reach the + tab under it: no new form opens.
#   sign-out      the Signout question shown over its screen holds the keys: Tab stays on its
#                 buttons, Ctrl+N opens no form under it, Escape answers Cancel and the user stays
#                 signed in.
#
# usage: run-xvfb-held-input.sh <path to tallibo> lock|double-click|sign-out
set -euo pipefail

binary=$1
part=$2

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb held input ($part)"
xvfb_run_privately 3 "$0" "$@"

app_begin
app_log_lines=80

expenses() {
    sqlite3 "$store" "SELECT COUNT(*) FROM Expense"
}

# A new expense of $1 by the keyboard: Ctrl+N, its digits (the first opens the amount popup),
# Return to close the popup.
new_expense_by_keys() {
    message="Ctrl+N never opened the add screen" app_press_for 'Add screen shown' ctrl+n
    app_settled
    local digits
    read -r -a digits <<<"$(echo "$1" | grep -o . | tr '\n' ' ')"
    message="typing $1 never set the amount" app_press_for 'Amount row shows: ' "${digits[@]}" Return
    app_settled
}

case "$part" in
lock)
    app_open
    new_expense_by_keys 12

    # The other program: sqlite3 reading its statements from a pipe, holding the write lock from
    # BEGIN IMMEDIATE until it is told to roll back.
    sqlite_session_begin writer "BEGIN IMMEDIATE; SELECT 'lock held';" 'lock held'
    writer=$sqlite_pid

    message="Ctrl+S never started the save" app_press_for 'Add screen saving: ' ctrl+s
    # Pressed while the save waits for the lock: held, then dropped when the failure shows.
    app_press Return ctrl+s
    xvfb_wait_for_line "$log" 'Message shown: The transaction could not be saved: another program is holding your data' 900 \
        >/dev/null || fail "the save never ended in its failure message"
    xvfb_wait_for_line "$log" 'Held input dropped: [0-9]+ given before an alert came' 300 >/dev/null \
        || fail "the keys pressed during the save were not dropped when its message came"
    app_settled_after 'Message shown: The transaction could not be saved'
    [ "$(app_count 'Add screen saving: ')" -eq 1 ] || fail "a key pressed during the wait started another save"
    [ "$(last_focus)" = "Ok" ] || fail "the failure message no longer holds the keys (the focus is on $(last_focus))"

    # Return pressed now is for the message: it goes, and the form it leaves keeps the amount, so
    # that Escape then asks before dropping it.
    message="Return closing the message, then Escape on the kept form, did not ask before dropping what was typed" \
        app_press_for 'Asked to discard the add screen' Return Escape
    app_settled
    [ "$(app_count 'Add screen (saved|closed|discarded)')" -eq 0 ] || fail "the form was left"

    echo "ROLLBACK;" >&7
    exec 7>&-
    wait "$writer" || fail "the writer could not roll back: $(cat "$work/writer.out")"
    app_stop "with the form kept after the failed save"
    count=$(expenses)
    [ "$count" -eq 0 ] || fail "the store holds $count expenses, not 0"
    echo "xvfb held input: keys pressed while a save waited for another program's lock were dropped; its failure message stayed up, the form kept its amount, nothing was saved"
    ;;

double-click)
    app_open
    new_expense_by_keys 42
    shown=$(app_count 'Add screen shown')
    released=$(app_count 'Pointer released')
    # Done sits in the middle of the bar at the bottom, just above the + tab of the screen below.
    read -r x y <<<"$(app_at 187 625)"
    app_mark_frames
    xvfb_pointer_at "$window" "$x" "$y" click --repeat 2 --delay 80 1 \
        || fail "xdotool could not double-click Done"
    xvfb_wait_for_line "$log" 'Add screen saved: ' 600 >/dev/null || fail "the double click on Done saved nothing"
    for _ in $(seq 600); do
        [ "$(app_count 'Pointer released')" -ge $((released + 2)) ] && break
        kill -0 "$pid" 2>/dev/null || fail "tallibo ended after the double click"
        sleep 0.1
    done
    [ "$(app_count 'Pointer released')" -ge $((released + 2)) ] || fail "the double click's second release was never handled"
    app_settled "the double click on Done"
    [ "$(app_count 'Add screen shown')" -eq "$shown" ] || fail "the second click of the double click opened a new form"
    [ "$(app_count 'Add screen saved: ')" -eq 1 ] || fail "the double click saved more than once"
    app_stop "after the double click on Done"
    amounts=$(sqlite3 "$store" "SELECT group_concat(CAST(amount AS INTEGER), ',') FROM Expense")
    [ "$amounts" = "42" ] || fail "the store holds the expenses [$amounts], not [42]"
    echo "xvfb held input: a double click on Done saved one expense and its second click opened no new form"
    ;;

sign-out)
    app_first_start
    # A sign-in kept from an earlier run, renewed at the start by a stand-in for the sign-in
    # service on this machine, which notes every request it gets.
    printf '{"refresh_token": "kept-token", "email": "ana@example.org", "name": "Ana"}' \
        >"$work/home/Preferences/SignIn.json"
    chmod 600 "$work/home/Preferences/SignIn.json"
    python3 - "$work/service-port" "$work/requests" <<'EOF_SERVICE' &
import http.server, json, sys

port_file, requests_file = sys.argv[1], sys.argv[2]

class Service(http.server.BaseHTTPRequestHandler):
    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length:
            self.rfile.read(length)
        with open(requests_file, "a") as requests:
            requests.write(self.command + " " + self.path + "\n")
        if self.path.startswith("/token"):
            body = {"access_token": "access", "expires_in": 3600, "token_type": "Bearer"}
        elif self.path.startswith("/userinfo"):
            body = {"email": "ana@example.org", "name": "Ana"}
        elif self.path.startswith("/revoke"):
            body = {}
        else:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        data = json.dumps(body).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_GET = do_POST = answer

    def log_message(self, *args):
        pass

server = http.server.HTTPServer(("127.0.0.1", 0), Service)
with open(port_file + ".part", "w") as f:
    f.write(str(server.server_address[1]))
import os
os.rename(port_file + ".part", port_file)
server.serve_forever()
EOF_SERVICE
    service=$!
    for _ in $(seq 300); do
        [ -s "$work/service-port" ] && break
        sleep 0.1
    done
    [ -s "$work/service-port" ] || fail "the stand-in sign-in service never started"
    url="http://127.0.0.1:$(cat "$work/service-port")"
    app_open TALLIBO_SIGNIN_CLIENT_ID=window-test TALLIBO_SIGNIN_TOKEN_URL="$url/token" \
        TALLIBO_SIGNIN_USERINFO_URL="$url/userinfo" TALLIBO_SIGNIN_REVOKE_URL="$url/revoke" \
        TALLIBO_DRIVE_URL="$url/drive" TALLIBO_DRIVE_UPLOAD_URL="$url/upload"
    xvfb_wait_for_line "$log" 'LoginController - handleSignIn no error' 600 >/dev/null \
        || fail "the kept sign-in was not renewed at the start"

    # Settings, Security, Automatic Backup Service, where Signout asks its question.
    app_tab_to "Settings"
    message="Space on the Settings tab never showed it" app_press_for 'Tab shown: Settings' space
    app_settled
    app_tab_to "Settings"
    app_press Down Down Down Down Return
    app_settled
    # The list rings its first row, Automatic Backup Service.
    app_tab_to "Security"
    app_press Return
    app_settled
    app_tab_to "Signout"
    message="Enter on Signout never asked" app_press_for 'Asked: Signout' Return
    app_settled

    # The question holds the keys: Tab goes round its two buttons, and Ctrl+N, followed by a Tab
    # that shows it was taken, opens no form under it.
    for _ in 1 2 3; do
        stop=$(focus_after Tab)
        case "$stop" in Cancel | OK) ;; *) fail "Tab left the Signout question for $stop" ;; esac
    done
    app_press ctrl+n
    stop=$(focus_after Tab)
    case "$stop" in Cancel | OK) ;; *) fail "after Ctrl+N, Tab went to $stop" ;; esac
    [ "$(app_count 'Add screen shown')" -eq 0 ] || fail "Ctrl+N opened a form under the Signout question"

    # Escape answers Cancel: the question goes, the next Tab is on the screen again, and the user
    # is still signed in.
    app_press Escape
    app_settled
    stop=$(focus_after Tab)
    case "$stop" in Cancel | OK) fail "Escape left the Signout question up" ;; esac
    app_stop "after the Signout question was cancelled"
    kill "$service" 2>/dev/null || true
    wait "$service" 2>/dev/null || true
    grep -q '^POST /revoke' "$work/requests" && fail "Escape on the Signout question signed the user out"
    [ -f "$work/home/Preferences/SignIn.json" ] || fail "the kept sign-in was forgotten"
    echo "xvfb held input: the Signout question over its screen kept Tab on its buttons, ignored Ctrl+N, and Escape kept the user signed in"
    ;;

*)
    fail "unknown part $part"
    ;;
esac
