# shellcheck shell=bash
# Shared steps of the window tests that drive the app (tallibo, or a program that starts the app's
# shell the same way) on the phone. It brings the steps of xvfb-test-lib.sh along. Source it from
# a bash script that runs with `set -euo pipefail` and keeps the program to start in $binary:
#
#   source "<path>/scripts/xvfb-app-lib.sh"
#   xvfb_label="xvfb thing"             # starts every message, and fail's
#   xvfb_run_privately 1 "$0" "$@"
#   app_begin                           # $work, $log and $store, as xvfb_begin
#   app_open                            # app_start, app_wait_for_home and app_find_window
#   app_click_until 337 645 'Tab shown: Settings'
#   app_settled_after 'Tab shown: Settings'   # the frames it led to have come to rest
#   app_press_for 'Add screen shown' ctrl+n  # keys, then a line they lead to
#   app_stop "after a close request"
#
# A wait for the app is for a line of its trace (the app runs with TALLIBO_LOG=trace; "Frames
# settled" tells that its frames have come to rest), with one generous bound; after a click that
# logs nothing and may draw nothing, for its release and the frames after it (app_settle).
#
# Points are the app's 375 × 667 points; the window may be scaled to fit the screen.
#
# The variables it sets are for the sourcing script; the arguments of the start and the stop may
# be left out.
# shellcheck disable=SC2034,SC2119,SC2120,SC2154

# shellcheck source=SCRIPTDIR/xvfb-test-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb-test-lib.sh"

# The scratch folder as xvfb_begin makes it, with the app's log and store in its home.
app_begin() {
    xvfb_begin
    log="$work/home/Logs/tallibo.log"
    store="$work/home/Documents/PurseApp.sqlite"
}

# app_begin for a script whose app runs on a disk that holds every flush (the FsyncGate library
# preloaded under it, with TALLIBO_TEST_HOLD_FLUSHES="$gate" TALLIBO_TEST_FSYNC_LOG="$flushes"):
# each fsync and fdatasync waits while $gate exists and is written down in $flushes with its
# thread. A script that fails lets the disk go first, so that the app it ends can close.
app_begin_held_disk() {
    app_begin
    gate="$work/disk-held"
    flushes="$work/flushes"
    trap 'rm -f "$gate"; xvfb_cleanup' EXIT
}

# The flushes the window's thread made, of any file: those the disk saw, and those of the app's
# own files that the app holds itself before they reach the disk (its "Flush ..." lines).
main_thread_flush_lines() {
    grep -h -E '\(main thread\)$' "$flushes" "$log" 2>/dev/null || true
}

# Fails when the window's thread made any flush; $1 says when.
no_main_thread_flushes() {
    local lines
    lines=$(main_thread_flush_lines)
    [ -z "$lines" ] || fail "the window's thread flushed files ($1): $lines"
}

# Says what went wrong, followed by the app's log (its last $app_log_lines lines when that is set),
# and ends the script. A script with more to show or to undo defines its own after sourcing this.
fail() {
    echo "${xvfb_label:-xvfb}: $*" >&2
    if [ -f "${log:-}" ]; then
        echo "--- tallibo.log ---" >&2
        if [ -n "${app_log_lines:-}" ]; then
            tail -n "$app_log_lines" "$log" >&2
        else
            cat "$log" >&2
        fi
    fi
    exit 1
}

# Starts $binary on the phone (or the layout in $app_layout, or the device in $app_device) in the
# background; its process id goes in $pid, and $app_starts counts the starts. Leading NAME=value
# arguments go into its environment, the others follow on its command line.
app_starts=0
app_start() {
    app_starts=$((app_starts + 1))
    app_mark_start
    local environment=()
    while [ $# -gt 0 ] && [[ "$1" == [A-Za-z_]*=* ]]; do
        environment+=("$1")
        shift
    done
    # $app_layout (phone or tablet) asks as a user would; $app_device names a device.
    local shape=(--device "${app_device:-iPhone 6}")
    [ -z "${app_layout:-}" ] || shape=(--layout "$app_layout")
    env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "${environment[@]}" "$binary" "${shape[@]}" "$@" &
    pid=$!
}

# Every start appends to the same log: notes how many lines it holds before a start, so that a
# wait for what the start shows is not met by a line of an earlier start. app_start calls it; a
# script that starts $binary in its own way calls it first.
app_mark_start() {
    app_start_lines=0
    [ ! -f "$log" ] || app_start_lines=$(wc -l <"$log")
}

# Waits for a line matching $1 that the latest start wrote; fails with $2.
app_wait_for_line_of_start() {
    for _ in $(seq "${app_wait_tenths:-600}"); do
        [ -f "$log" ] && PATTERN="$1" awk -v from="${app_start_lines:-0}" \
            'NR > from && $0 ~ ENVIRON["PATTERN"] { found = 1; exit } END { exit !found }' "$log" && return 0
        kill -0 "$pid" 2>/dev/null || fail "tallibo ended: $2"
        sleep 0.1
    done
    fail "$2"
}

# Waits for the Home tab of the latest start.
app_wait_for_home() {
    app_wait_for_line_of_start 'Tab shown: Home' "the Home tab never showed (start $app_starts)"
}

# Asks the app to close and fails unless it ends with status 0; $1, when given, says when.
app_stop() {
    local status=0
    xvfb_stop_program || status=$?
    [ "$status" -eq 0 ] || fail "tallibo exited with status $status${1:+ $1}"
}

# A first start, which makes the store with its default account and categories, and a close.
app_first_start() {
    app_start
    app_wait_for_home
    app_stop "after the first start"
}

# The app's window goes in $window; its size in pixels in $WIDTH and $HEIGHT.
app_find_window() {
    window=$(xvfb_find_window '^Tallibo$') || fail "xdotool could not find the window"
    eval "$(xdotool getwindowgeometry --shell "$window")"
}

# Starts the app as app_start does, with the same arguments, and waits for its Home tab and window.
app_open() {
    app_start "$@"
    app_wait_for_home
    app_find_window
}

# Prints "x y", the pixel of the window at the point ($1, $2).
app_at() {
    echo "$(($1 * WIDTH / 375)) $(($2 * HEIGHT / 667))"
}

# Clicks the point ($1, $2) until the app logs a line matching $3; fails with the message $4, or
# one that names the point and the line.
app_click_until() {
    local x y
    read -r x y <<<"$(app_at "$1" "$2")"
    xvfb_click_until "$window" "$x" "$y" "$log" "$3" >/dev/null || fail "${4:-clicking ($1, $2) never led to: $3}"
}

# Clicks the point ($1, $2) once, for a row that logs nothing (a second click could hit a row of
# the screen it opened), and lets the push or animation that follows run to its end (app_settle).
app_click() {
    local x y
    read -r x y <<<"$(app_at "$1" "$2")"
    app_mark_release
    xvfb_pointer_at "$window" "$x" "$y" click 1 || fail "xdotool could not click ($1, $2)"
    app_settle "a click at ($1, $2)"
}

# Notes how many pointer releases the app has taken so far; app_settle waits for the next one.
app_mark_release() {
    app_release_mark=$(app_count 'Pointer released$')
}

# Lets what a click started (a push that starts only when the button is let go, a slide, a fade)
# run to its end: waits for the app to take the release that came after app_mark_release ("Pointer
# released", traced once the views have had it, also when it was held while an animation ran),
# then for the frames it led to to come to rest ("Frames settled", which follows every release,
# one that drew nothing too). $1 says what was clicked, for a failure.
app_settle() {
    app_wait_for_more 'Pointer released$' "${app_release_mark:-0}" "the app never took the release${1:+ of $1}"
    app_settled_after 'Pointer released$'
}

# Types the text $1 on the keyboard, $2 milliseconds apart (100 when not given). Keys go to the
# window under the pointer, as the private server runs no window manager; the window takes the
# focus first. app_settled after it waits for what the typing drew.
app_type() {
    app_mark_frames
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool type --delay "${2:-100}" "$1" || fail "xdotool could not type $1"
}

# --- Keys, and waiting for what they lead to ---
# Every wait ends when the app shows what is waited for; $app_wait_tenths (tenths of a second,
# default 600) bounds each one generously, for a sanitizer build on a loaded machine, and a wait
# fails at once when the app has ended.

# How many lines of the log match $1 (0 before the log exists).
app_count() {
    local lines=0
    if [ -f "$log" ]; then
        lines=$(grep -c -E "$1" "$log" || true)
    fi
    echo "${lines:-0}"
}

# Waits for one more line matching $1 than the count $2; fails with $3.
app_wait_for_more() {
    for _ in $(seq "${app_wait_tenths:-600}"); do
        [ "$(app_count "$1")" -gt "$2" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "tallibo ended: $3"
        sleep 0.1
    done
    fail "$3"
}

# Notes how many times the app's frames have come to rest so far ("Frames settled", traced when
# nothing animates and nothing waits to be drawn); app_settled waits for the next time.
app_mark_frames() {
    app_frames_mark=$(app_count 'Frames settled$')
}

# As app_mark_frames, counting only the times before the latest line matching $1: what comes to
# rest after that line is what it led to (keys pressed one after another each come to rest).
app_mark_frames_before() {
    app_frames_mark=$(PATTERN="$1" awk '/Frames settled$/ { settled++ } $0 ~ ENVIRON["PATTERN"] { mark = settled }
        END { print mark + 0 }' "$log")
}

# Waits until the frames that the last key, typing or awaited line led to have come to rest: a
# popup or screen that opened or closed has finished its animation before the next key looks at
# what is on screen.
app_settled() {
    app_wait_for_more 'Frames settled$' "${app_frames_mark:-0}" "the frames never came to rest${1:+ after $1}"
}

# Waits for the frames that the latest line matching $1 led to to come to rest (the screen a click
# opened has slid in, the popup has sprung open or closed).
app_settled_after() {
    app_mark_frames_before "$1"
    app_settled "$1"
}

# Presses the keys $@ (xdotool names) one after another, with the window focused.
app_press() {
    app_mark_frames
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --delay 150 "$@" || fail "xdotool could not press $*"
}

# Presses the keys $2... and waits for one more line matching $1; fails with $message, when set.
app_press_for() {
    local pattern=$1 before
    shift
    before=$(app_count "$pattern")
    app_press "$@"
    app_wait_for_more "$pattern" "$before" "${message:-pressing $* never led to: $pattern}"
    app_mark_frames_before "$pattern"
}

# Waits up to a minute for Home's balance card of the latest start to show $1; $2 says when, for
# the failure.
app_wait_for_balance() {
    # A line of the latest start only: an earlier start may have shown the same balance.
    app_wait_for_line_of_start "Balance card shows: Home ${1//$/\\$}" "Home's balance card never showed $1 ($2)"
}

# Ends the app as a crash does.
app_kill() {
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
}

# Books an expense of $1 by keys: Ctrl+N, the amount, Enter, then Ctrl+S, which leads to a line
# matching $2.
app_book() {
    message="Ctrl+N never opened a new expense" app_press_for 'Add screen shown: New Expense' ctrl+n
    app_settled
    local keys=()
    for digit in $(echo "$1" | grep -o .); do
        keys+=("$digit")
    done
    message="typing $1 and Enter never showed the amount" app_press_for 'Amount row shows: ' "${keys[@]}" Return
    app_settled
    message="Ctrl+S never led to: $2" app_press_for "$2" ctrl+s
    app_settled
}

# Types $1 and waits for one more line matching $2; fails with $message, when set.
app_type_for() {
    local before
    before=$(app_count "$2")
    app_type "$1" 120
    app_wait_for_more "$2" "$before" "${message:-typing $1 never led to: $2}"
    app_mark_frames_before "$2"
}

# The name of the stop the latest "Focus: " line of the log names.
last_focus() {
    local last
    last=$(grep -E 'Focus: ' "$log" | tail -n 1)
    echo "${last##*Focus: }"
}

# Presses $1 and waits for the focus to move; prints where it went.
focus_after() {
    local before
    before=$(app_count 'Focus: ')
    app_press "$1"
    app_wait_for_more 'Focus: ' "$before" "$1 moved the focus nowhere"
    last_focus
}

# Presses Tab (or the key $2, Shift+Tab say) until the focus reaches the stop named exactly $1,
# or the list of that name with its ring on a row ("Settings › Utilities"), at most 40 times.
app_tab_to() {
    local before at
    for _ in $(seq 40); do
        before=$(app_count 'Focus: ')
        app_press "${2:-Tab}"
        app_wait_for_more 'Focus: ' "$before" "Tab moved the focus nowhere (looking for $1)"
        at=$(last_focus)
        if [ "$at" = "$1" ] || [[ "$at" == "$1 › "* ]]; then
            return 0
        fi
    done
    fail "Tab never reached $1"
}

# Opens the transfer sheet by keys alone, from a screen with the tab bar: the Settings tab,
# Utilities, Account Transfer; returns once the sheet has come to rest.
app_open_transfer_sheet() {
    app_tab_to "Settings"
    message="Space on the Settings tab never showed it" app_press_for 'Tab shown: Settings' space
    app_settled
    app_tab_to "Settings"
    app_press Down Down Down Return
    # Utilities is pushed (it logs nothing): its list is looked for once the slide has ended.
    app_settled
    # The list rings its first row, Account Transfer.
    app_tab_to "Utilities"
    message="Enter on Account Transfer never opened the transfer sheet" app_press_for 'Transfer sheet shows: ' Return
    app_settled
}

# Fills the transfer sheet app_open_transfer_sheet opened, by keys alone, from Cash to Home with
# the amount $1 ("2.50"): the sheet's list rings its first row, From, whose popup rings its first
# account, Cash; Down and Space open To, where Down rings Home; the keypad gives the sheet each
# key's amount, and Enter puts it away. Returns once the sheet has come to rest.
app_fill_transfer_sheet() {
    app_tab_to "Account Transfer"
    message="Space on From opened no popup" app_press_for 'Transfer row opened: From' space
    app_settled
    message="Enter in the account popup never chose Cash" app_press_for 'Transfer sheet shows: From \[Cash\] To \[\]' Return
    app_settled
    message="Space on To opened no popup" app_press_for 'Transfer row opened: To' Down space
    app_settled
    app_press Down
    message="Enter in the account popup never chose Home" app_press_for 'Transfer sheet shows: From \[Cash\] To \[Home\]' Return
    app_settled
    message="Space on Amount opened no keypad" app_press_for 'Transfer row opened: Amount' Down space
    app_settled
    message="typing never reached the keypad" app_type_for "$1" "Amount \\[\\\$${1//./\\.}\\]"
    app_press Return
    app_settled
}

# Books an expense of $1 by keys (app_book) where the save may be refused instead, with a message
# matching $2: the refusal is answered by Enter, and the next Ctrl+S saves what the form kept. Sets
# $app_refused to 1 when the save was refused first, else to 0.
app_book_despite_refusal() {
    app_book "$1" "Add screen saved: |$2"
    app_refused=0
    if [ "$(app_count "$2")" -gt 0 ]; then
        app_refused=1
        app_press Return
        app_settled "Enter on the message"
        message="Ctrl+S after the refusal never saved" app_press_for 'Add screen saved: ' ctrl+s
        app_settled
    fi
}

# Books an expense of $1 by clicks, as a user does on the phone: the + tab, the Amount row and its
# popup, the amount typed and Enter, Done; returns once the save is logged.
app_add_expense_by_clicks() {
    app_click_until 187 645 'Add screen shown' "the + tab never opened the add screen"
    app_settled_after 'Add screen shown' # the screen slides in
    app_click_until 187 209 'Amount popup opened' "the Amount row never opened the popup"
    app_settled_after 'Amount popup opened' # the popup springs open
    # An expense booked before in the same log showed an amount too: only a new line counts.
    local shown
    shown=$(app_count 'Amount row shows: ')
    app_type "$1"
    xdotool key Return
    app_wait_for_more 'Amount row shows: ' "$shown" "the amount popup never reported an amount"
    app_settled_after 'Amount row shows: ' # the popup closes
    app_click_until 187 625 'Save Expense: True' "Done never saved the expense"
}

# --- History's rows by keys ---

# Shows the History tab of the phone by keys: Tab to it, Space.
app_show_history_tab() {
    app_tab_to "History"
    message="Space on the History tab never showed it" app_press_for 'Tab shown: History' space
}

# Waits for History to show its list of $1 rows ($2 says how many in words) and to come to rest.
app_wait_for_history_rows() {
    xvfb_wait_for_line "$log" "History shown: .*rows $1" 600 >/dev/null || fail "History never showed the $2 rows"
    app_settled
}

# Tabs from where the ring is down the list, at most $1 times, and keeps the names of the rows'
# Delete buttons in $deletes, in the order Tab met them; stops at the first stop after them.
app_deletes_by_tab() {
    local went
    deletes=()
    for _ in $(seq "$1"); do
        went=$(focus_after Tab)
        if [[ "$went" == Delete,* ]]; then
            deletes+=("$went")
        elif [ "${#deletes[@]}" -gt 0 ]; then
            break
        fi
    done
}

# Presses Enter on the ringed Delete and waits for the question it asks, come to rest; fails with $1.
app_ask_delete() {
    local asked
    asked=$(app_count 'Asked: Do you want to delete the transaction')
    app_press Return
    app_wait_for_more 'Asked: Do you want to delete the transaction' "$asked" "$1"
    app_settled
}

# The transaction the last question was about, by its "Delete Tag" line.
last_asked() {
    local line
    line=$(grep -E 'Delete Tag [0-9]+' "$log" | tail -n 1)
    echo "${line##*Delete Tag }"
}

# The amounts of the store's expenses, in order, on one line: "1.10 2.20 ".
app_stored_amounts() {
    sqlite3 "$store" "SELECT printf('%.2f', amount) FROM Expense ORDER BY amount" | tr '\n' ' '
}

# Waits for the app to end by itself (after Ctrl+Q, say) and fails unless it ends with status 0;
# $1 says after what.
app_wait_for_exit() {
    for _ in $(seq "${app_wait_tenths:-600}"); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "tallibo did not end after $1"
    local status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "tallibo exited with status $status after $1"
}

# Waits for the desktop's message box "Tallibo Is Already Open" that the program started in the
# background as $1 shows, then presses Return on it until that program ends; fails, naming the
# start as $3 and showing what it said on standard error (the file $2), when no box shows or the
# program does not end once its box was closed. The program's exit status is the caller's to read.
app_close_already_open_box() {
    local other=$1 errors=$2 what=$3 box=""
    # The box names itself only in UTF-8, which `xdotool search` does not read.
    for _ in $(seq 600); do
        box=$(xwininfo -root -tree 2>/dev/null | awk '/"Tallibo Is Already Open"/ { print $1; exit }')
        [ -n "$box" ] && break
        kill -0 "$other" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$box" ] || fail "$what showed no message box (it said: $(cat "$errors"))"
    # The private server runs no window manager: keys go to the window under the pointer, unless a
    # window took the focus, as a running app's does when it is raised.
    for _ in $(seq 20); do
        xdotool mousemove --window "$box" 20 20 2>/dev/null || true
        xdotool windowfocus "$box" 2>/dev/null || true
        xdotool key Return 2>/dev/null || true
        kill -0 "$other" 2>/dev/null || break
        sleep 0.5
    done
    kill -0 "$other" 2>/dev/null && fail "$what did not end once its message box was closed"
    return 0
}

# Another program on the store: sqlite3 reading its statements from a pipe on fd 7, named $1 (its
# files $work/$1 and $work/$1.out, its pid in $sqlite_pid), given $2 and waited for until its
# output shows $3. The caller ends it by writing to fd 7, closing it and waiting for $sqlite_pid.
sqlite_session_begin() {
    local name="$1" statements="$2" marker="$3"
    rm -f "$work/$name" "$work/$name.out"
    mkfifo "$work/$name"
    sqlite3 "$store" <"$work/$name" >"$work/$name.out" 2>&1 &
    sqlite_pid=$!
    exec 7>"$work/$name"
    echo "$statements" >&7
    for _ in $(seq 600); do
        grep -q "$marker" "$work/$name.out" 2>/dev/null && return 0
        kill -0 "$sqlite_pid" 2>/dev/null || fail "the $name ended: $(cat "$work/$name.out")"
        sleep 0.1
    done
    fail "the $name never showed '$marker': $(cat "$work/$name.out")"
}
