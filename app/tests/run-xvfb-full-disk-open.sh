#!/usr/bin/env bash
# A backup opened while the disk is full, in a real window on a private X server: `tallibo --open`
# of a backup that cannot be copied into the Inbox (the process may write no file past 4 MiB, as
# a full disk stops a write) says so in the window, naming the full disk, leaves nothing in the
# Inbox, and the app goes on and ends normally.
#
# usage: run-xvfb-full-disk-open.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb full disk open"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_log_lines=60
pixels="$(dirname "${BASH_SOURCE[0]}")/../../scripts/xwd-pixels.py"

# 1. A first start makes the store; the backup to open is larger than any file may grow.
app_first_start
head -c $((8 << 20)) /dev/urandom >"$work/big.tbk"

# 2. The start with the file, under the limit. A write past it fails (EFBIG) rather than ending
#    the process, as on a full disk: the signal it would raise is ignored, as the app's own
#    writers expect.
app_mark_start
(
    trap '' XFSZ
    ulimit -f 4096
    exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" --device "iPhone 6" --open "$work/big.tbk"
) &
pid=$!
app_wait_for_home
app_find_window
xvfb_wait_for_line "$log" 'Not opening ".*big\.tbk": it could not be copied into the Inbox folder' 300 >/dev/null \
    || fail "the copy into the Inbox did not fail as on a full disk"
xvfb_wait_for_line "$log" 'Message shown: File Not Opened: "big\.tbk" could not be opened: the disk is full\.' 300 \
    >/dev/null || fail "the window did not say that the full disk kept the file out"
app_settled_after 'Message shown: File Not Opened'
xwd -silent -id "$window" -out "$work/window.xwd" || fail "xwd could not dump the window"
"$pixels" "$work/window.xwd" png "${TMPDIR:-/tmp}/xvfb-full-disk-open.png" || true
[ -z "$(ls -A "$work/home/Documents/Inbox" 2>/dev/null)" ] || fail "a part of the copy was left in the Inbox"

app_stop "after a close request"
echo "xvfb full disk open: the window said the backup could not be opened for the full disk; the Inbox stayed empty"
