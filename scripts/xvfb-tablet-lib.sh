# shellcheck shell=bash
# The tablet in a real window, for scripts that source scripts/xvfb-app-lib.sh first and set
# $pixels (scripts/xwd-pixels.py): its start, its points (768 × 1024: the side menu takes the left
# 256, the pane the rest), the window's pixels read back, and the side menu and the pane's
# pushes clicked as a user would.
#
#   tablet_start               starts $binary with --layout tablet; waits until its first pane has
#                              come to rest
#   at X Y                     the window's pixel of the tablet's point
#   dump                       reads the window into $work/window.xwd
#   region CMD X Y W H         what $pixels CMD prints for that rectangle of tablet points
#   wait_until TEST SECONDS    waits for the shell test TEST to pass on fresh dumps
#   fail_with_picture TEXT     fails with TEXT, keeping a picture of the window
#   menu_row N                 clicks the side menu's row N (0 Accounts … 7 Recent) and waits for
#                              the frames it led to to come to rest
#   push X Y TEXT              clicks the pane's row at (X, Y) and waits for the pushed screen to
#                              come to rest
#
# Every wait is for the app's trace ("Frames settled": nothing animates and nothing waits to be
# drawn) or for the window's pixels, never a fixed time: on a loaded machine a slide takes as long
# as it takes.

# $log, $window, $work and $xvfb_label come from xvfb-app-lib.sh, $pixels from the script; the
# functions are called by the scripts that source this.
# shellcheck disable=SC2034,SC2154,SC2317
app_layout=tablet
readonly tablet_pane_left=257 tablet_bar_bottom=64

tablet_start() {
    app_start
    app_wait_for_line_of_start 'Fire DataSync' "the tablet never started"
    app_find_window
    app_settled_after 'Fire DataSync'
}

at() {
    echo "$(($1 * WIDTH / 768)) $(($2 * HEIGHT / 1024))"
}

dump() {
    xwd -silent -id "$window" -out "$work/window.xwd" || fail "xwd could not dump the window"
}

region() {
    local x y w h
    read -r x y <<<"$(at "$2" "$3")"
    read -r w h <<<"$(at "$4" "$5")"
    "$pixels" "$work/window.xwd" "$1" "$x" "$y" "$w" "$h"
}

wait_until() {
    for _ in $(seq $(($2 * 4))); do
        dump
        eval "$1" && return 0
        sleep 0.25
    done
    return 1
}

fail_with_picture() {
    local picture="${TMPDIR:-/tmp}/${xvfb_label// /-}-failed.png"
    "$pixels" "$work/window.xwd" png "$picture" || true
    fail "$1 (the window is in $picture)"
}

menu_row() {
    local x y
    read -r x y <<<"$(at 128 $((131 + 65 * $1)))"
    app_mark_frames
    xvfb_pointer_at "$window" "$x" "$y" click 1 || fail "xdotool could not click row $1"
    app_settled "a click on the side menu's row $1"
}

# The pane's bar title, as a digest of its pixels.
tablet_title() { region digest $((tablet_pane_left + 120)) 20 270 44; }

push() {
    local x y before
    dump
    before=$(tablet_title)
    read -r x y <<<"$(at "$1" "$2")"
    app_mark_frames
    xvfb_pointer_at "$window" "$x" "$y" click 1 || fail "xdotool could not click ($1, $2)"
    app_settled "a click at ($1, $2)"
    dump
    [ "$(tablet_title)" != "$before" ] || fail_with_picture "$3"
}
