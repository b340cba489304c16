#!/usr/bin/env bash
# The passcode lock in a real window under a window manager, on the phone or the tablet:
# 1. a passcode set before the start locks it;
# 2. the window taken out of sight by each means the X server reports (minimised through the
#    window manager, unmapped, left on another workspace, covered whole by another window) is
#    locked while out of sight, so the lock is what shows when it comes back: a click where the
#    app's screens would react reaches none of them, and only the passcode lifts the lock;
# 3. the same click once unlocked does reach the screen, so the place clicked was a live one;
# 4. a settings file damaged before the next start ("{" made "{{") still starts locked, and only
#    the passcode lifts the lock.
#
# usage: run-xvfb-passcode-hide.sh <path to tallibo> <path to tallibo-seed-passcode> <phone|tablet>
set -euo pipefail

binary=$1
seed=$2
layout=$3

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb passcode hide ($layout)"
xvfb_run_privately 3 "$0" "$@"

case "$layout" in
phone)
    device="iPhone 6" points="375 667"
    # Home's account-list button, in the top bar: a click that reaches it opens the Accounts screen,
    # which says so before the click is done. (The tab bar lies under the lock's keypad, which
    # takes a click there whatever the lock beneath it does.)
    live_x=340 live_y=42 live_line='Accounts screen shown'
    ;;
tablet)
    device="iPad" points="768 1024"
    # Reports in the split view's menu: a click that reaches it shows the Reports menu, which says
    # so before the click is done (History would say so only once its rows are read, later).
    live_x=128 live_y=326 live_line='Reports menu shown'
    ;;
*)
    echo "usage: $0 <tallibo> <tallibo-seed-passcode> <phone|tablet>" >&2
    exit 2
    ;;
esac

app_begin
settings="$work/home/Preferences/standard.json"
passcode=4827
app_log_lines=60

# A small window manager: minimising and workspaces need one.
wm_pid=""
cover_pid=""
stop_helpers() {
    for helper in "$cover_pid" "$wm_pid"; do
        [ -n "$helper" ] && kill "$helper" 2>/dev/null || true
    done
    xvfb_cleanup
}
trap stop_helpers EXIT
# On a loaded machine it can take long to claim the screen, or end before it does; it is started
# again when it ends, and a server on which it never gets going is given up for a fresh one (the
# setup status makes xvfb_run_privately try again).
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wm_deadline=$((SECONDS + 90))
until wm_running; do
    if [ -z "$wm_pid" ] || ! kill -0 "$wm_pid" 2>/dev/null; then
        XDG_CONFIG_HOME="$work/config" openbox --sm-disable >>"$work/openbox.log" 2>&1 &
        wm_pid=$!
    fi
    if [ "$SECONDS" -ge "$wm_deadline" ]; then
        echo "$xvfb_label: the window manager did not start; its output:" >&2
        cat "$work/openbox.log" >&2 || true
        # shellcheck disable=SC2154 # defined by xvfb-test-lib.sh
        exit "$xvfb_setup_failed"
    fi
    sleep 0.2
done
xdotool set_num_desktops 2

start_app() {
    env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" --device "$device" &
    pid=$!
}

# How many lines of the log match $1.
count() { grep -c -E "$1" "$log" 2>/dev/null || true; }

# Waits up to thirty seconds for more than $2 lines matching $1; fails with $3. (A check of the
# passcode is one slow hash, slower still in a sanitizer build on a busy machine.)
wait_for_more() {
    for _ in $(seq 300); do
        [ "$(count "$1")" -gt "$2" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "tallibo ended: $3"
        sleep 0.1
    done
    fail "$3"
}

# Prints the window's pixel "x y" for the point ($1, $2) of the device, wherever the content sits in
# the window (scaled to fit, centred).
at() {
    local width height
    eval "$(xdotool getwindowgeometry --shell "$window")"
    width=$WIDTH height=$HEIGHT
    # shellcheck disable=SC2086 # the device's width and height
    awk -v w="$width" -v h="$height" -v px="$1" -v py="$2" -v dw="${points% *}" -v dh="${points#* }" 'BEGIN {
        s = w / dw; if (h / dh < s) s = h / dh
        printf "%d %d", (w - dw * s) / 2 + px * s, (h - dh * s) / 2 + py * s }'
}

# Clicks the live point and waits for the app to have handled the click: what it leads to on the
# app's thread is done by then (a click that lands while the lock still moves in is held until it
# has, and handled only then). Clicked again when the app never saw it, as a click can be lost
# while the window comes back; $1 says when.
click_live_point() {
    local x y
    read -r x y <<<"$(at "$live_x" "$live_y")"
    xvfb_click_until "$window" "$x" "$y" "$log" 'Pointer released$' >/dev/null \
        || fail "the app never handled a click on the live point ($1)"
}

# Types the passcode and waits for the lock to lift.
unlock() {
    local lifted
    lifted=$(count 'Lock lifted')
    xdotool type --window "$window" --delay 80 "$passcode"
    wait_for_more 'Lock lifted' "$lifted" "the passcode did not lift the lock ($1)"
}

# The lock is what shows: a fresh unlock step is up, a click on the live point reaches nothing
# below, and the passcode lifts it.
expect_locked() {
    local what=$1 steps=$2 before_live
    wait_for_more 'Passcode step shown: kPasscodeViewTypeLogin' "$steps" "no unlock step showed ($what)"
    before_live=$(count "$live_line")
    click_live_point "$what"
    [ "$(count "$live_line")" -eq "$before_live" ] || fail "a click reached the app beneath the lock ($what)"
    unlock "$what"
}

# 1. A first start makes the store and the settings file; then a passcode with the lock on. The
# next start is locked.
start_app
xvfb_wait_for_line "$log" 'Tab shown: Home|Fire DataSync' 300 >/dev/null || fail "the first start never finished"
app_stop "after the first start"
"$seed" "$passcode" | grep -q 'passcode set' || fail "the passcode could not be seeded"
[ -f "$settings" ] || fail "the first start left no settings file"

start_app
xvfb_wait_for_line "$log" 'Passcode step shown: kPasscodeViewTypeLogin' 300 >/dev/null \
    || fail "the start showed no lock"
window=$(xvfb_find_window '^Tallibo$') || fail "xdotool could not find the window"
expect_locked "start" 0

# 2. Each way out of sight and back.
hide_minimise() { xdotool windowminimize --sync "$window"; }
show_minimise() { xdotool windowactivate "$window" 2>/dev/null; }
hide_unmap() { xdotool windowunmap --sync "$window"; }
show_unmap() { xdotool windowmap --sync "$window"; }
hide_workspace() { xdotool set_desktop 1; }
show_workspace() { xdotool set_desktop 0; }
hide_cover() {
    xmessage -geometry 1280x1024+0+0 -bg black -center cover &
    cover_pid=$!
    local cover
    cover=$(xvfb_find_window '^xmessage$') || fail "the covering window did not open"
    xdotool windowsize --sync "$cover" 1280 1024
    xdotool windowmove --sync "$cover" 0 0
    xdotool windowraise "$cover"
}
show_cover() {
    kill "$cover_pid"
    wait "$cover_pid" 2>/dev/null || true
    cover_pid=""
}

for means in minimise unmap workspace cover; do
    covers=$(count 'Lock cover shown')
    steps=$(count 'Passcode step shown: kPasscodeViewTypeLogin')
    "hide_$means"
    # The lock comes up while the window is out of sight, before any frame of its return.
    wait_for_more 'Lock cover shown' "$covers" "out of sight by $means, the app did not lock"
    "show_$means"
    expect_locked "$means" "$steps"
done

# 3. Unlocked, the same click reaches the screen it is meant for (once the keypad has gone).
app_settled_after 'Lock lifted'
read -r x y <<<"$(at "$live_x" "$live_y")"
xvfb_click_until "$window" "$x" "$y" "$log" "$live_line" >/dev/null \
    || fail "the live point never reached the app, so the checks above proved nothing"
app_stop "after the ways out of sight"

# 4. The settings file damaged at its first character ("{" made "{{"): the next start is locked
# all the same, and only the passcode lifts the lock.
sed -i '1s/^{/{{/' "$settings"
steps=$(count 'Passcode step shown: kPasscodeViewTypeLogin')
start_app
wait_for_more 'Passcode step shown: kPasscodeViewTypeLogin' "$steps" "a damaged settings file started without the lock"
grep -q 'could not be read' "$log" || fail "the damaged settings file was not noticed"
window=$(xvfb_find_window '^Tallibo$') || fail "xdotool could not find the window"
expect_locked "start with a damaged settings file" "$steps"
grep -q "$passcode" "$log" && fail "the log holds the passcode"
app_stop "after the damaged-settings start"
echo "xvfb passcode hide ($layout): locked at a damaged-settings start and after each of minimise, unmap," \
    "another workspace and a covering window; clicks beneath the lock reached nothing"
