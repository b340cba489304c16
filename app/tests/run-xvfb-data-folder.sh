#!/usr/bin/env bash
# A data folder that cannot be used, on a private X server: the home folder, or its Documents
# folder, is a file or a link to what is not there. The start says which folder and what is wrong
# with it in the desktop's message box (its words also on standard error), ends with status 1 once
# the box is closed, and makes nothing: not the link's target, not a lock file, not a log.
#
# usage: run-xvfb-data-folder.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-test-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-test-lib.sh"
xvfb_label="xvfb data folder"
xvfb_run_privately 1 "$0" "$@"

xvfb_begin
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TALLIBO_LOG=trace
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
errors="$work/errors"
mkdir "$errors"

fail() {
    echo "xvfb data folder: $*" >&2
    exit 1
}

# Everything under the scratch folder but the runtime folder and the captured errors.
listing() {
    (cd "$work" && find . \( -path ./run -o -path ./errors \) -prune -o -print | sort)
}

# The id of the desktop's message box the start shows, within a minute; it names itself only in
# UTF-8, which `xdotool search` does not read.
message_box() {
    local id
    for _ in $(seq 600); do
        id=$(xwininfo -root -tree 2>/dev/null | awk '/"Tallibo Cannot Start"/ { print $1; exit }')
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Starts the app with TALLIBO_HOME=$2 and checks the case named $1: the message box comes, its
# words on standard error are $3, closing it ends the start with status 1, and nothing was made.
expect_refusal() {
    local name=$1 home=$2 words=$3 before status=0
    before=$(listing)
    TALLIBO_HOME="$home" "$binary" --device "iPhone 6" 2>"$errors/$name" &
    pid=$!
    window=$(message_box) || fail "$name: no message box ($(cat "$errors/$name"))"
    grep -qxF "tallibo: $words" "$errors/$name" ||
        fail "$name: the words were not \"$words\" but: $(cat "$errors/$name")"
    # The private server runs no window manager: keys go to the window under the pointer.
    for _ in $(seq 20); do
        xdotool mousemove --window "$window" 20 20 2>/dev/null || true
        xdotool key Return 2>/dev/null || true
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.5
    done
    kill -0 "$pid" 2>/dev/null && fail "$name: the start did not end once its message box was closed"
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 1 ] || fail "$name: the start ended with status $status, not 1"
    [ "$(listing)" = "$before" ] || fail "$name: the start made files: $(diff <(echo "$before") <(listing) || true)"
}

mkdir -p "$work/a" "$work/b" "$work/c/home" "$work/d/home"

# 1. The home folder is a file.
echo "not a folder" >"$work/a/home"
expect_refusal "home is a file" "$work/a/home" \
    "Tallibo keeps your data in the folder $work/a/home, but $work/a/home is a file, not a folder. Please move that file aside, then start Tallibo again."

# 2. The home folder is a link to a folder that is not there (a disk not connected).
ln -s "$work/b/gone" "$work/b/home"
expect_refusal "home is a dangling link" "$work/b/home" \
    "Tallibo keeps your data in the folder $work/b/home, but $work/b/home is a link to $work/b/gone, which is not there. Please connect the disk that holds $work/b/gone, or remove the link, then start Tallibo again."
[ ! -e "$work/b/gone" ] || fail "the link's target was made"

# 3. The Documents folder is a file.
echo "not a folder" >"$work/c/home/Documents"
expect_refusal "Documents is a file" "$work/c/home" \
    "Tallibo keeps your data in the folder $work/c/home/Documents, but $work/c/home/Documents is a file, not a folder. Please move that file aside, then start Tallibo again."

# 4. The Documents folder is a link to what is not there.
ln -s "$work/d/gone" "$work/d/home/Documents"
expect_refusal "Documents is a dangling link" "$work/d/home" \
    "Tallibo keeps your data in the folder $work/d/home/Documents, but $work/d/home/Documents is a link to $work/d/gone, which is not there. Please connect the disk that holds $work/d/gone, or remove the link, then start Tallibo again."

echo "xvfb data folder: a home or Documents folder that is a file or a dangling link is named in the desktop's" \
    "message box, and the start ends with status 1 having made nothing"
