#!/usr/bin/env bash
# The program's command line without a display: --help prints the usage and --version the version
# (status 0, nothing on standard error); an unknown option and a bad value print one line naming
# it and the hint to --help on standard error and end with status 2. None of them starts the app:
# no store is made in the home folder.
#
# usage: run-command-line.sh <path to tallibo>
set -euo pipefail

binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "command line: $*" >&2
    [ -f "$work/out" ] && { echo "--- standard output ---" >&2; cat "$work/out" >&2; }
    [ -f "$work/err" ] && { echo "--- standard error ---" >&2; cat "$work/err" >&2; }
    exit 1
}

# Runs the program with the arguments $@ and no display; its status goes in $status.
run() {
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY TALLIBO_HOME="$work/home" SDL_VIDEODRIVER=x11 \
        timeout 90 "$binary" "$@" >"$work/out" 2>"$work/err" || status=$?
}

run --help
[ "$status" -eq 0 ] || fail "--help ended with status $status"
[ ! -s "$work/err" ] || fail "--help wrote to standard error"
head -n 1 "$work/out" | grep -q '^Usage: tallibo ' || fail "--help printed no usage line"
for expected in --layout --device --open --shortcut --version TALLIBO_HOME XDG_DATA_HOME TALLIBO_LOG \
    '~/.local/share/tallibo' 'Documents/PurseApp.sqlite'; do
    grep -q -F -- "$expected" "$work/out" || fail "--help does not mention $expected"
done

run --version
[ "$status" -eq 0 ] || fail "--version ended with status $status"
[ ! -s "$work/err" ] || fail "--version wrote to standard error"
grep -q -E '^tallibo [0-9]+\.[0-9]+\.[0-9]+$' "$work/out" || fail "--version printed [$(cat "$work/out")]"

# Each refused command line, the line that must name what is wrong.
cases=(
    "--layout foo|tallibo: bad value 'foo' for --layout (phone or tablet)"
    "--layout=|tallibo: bad value '' for --layout (phone or tablet)"
    "--frobnicate|tallibo: unknown option '--frobnicate'"
    "--device Nokia|tallibo: bad value 'Nokia' for --device ("
    "--open|tallibo: option '--open' needs a value"
)
for entry in "${cases[@]}"; do
    arguments=${entry%%|*}
    expected=${entry#*|}
    # shellcheck disable=SC2086 # the arguments are words
    run $arguments
    [ "$status" -eq 2 ] || fail "'$arguments' ended with status $status"
    [ ! -s "$work/out" ] || fail "'$arguments' wrote to standard output"
    [ "$(wc -l <"$work/err")" -eq 2 ] || fail "'$arguments' did not write two lines to standard error"
    head -n 1 "$work/err" | grep -q -F -- "$expected" || fail "'$arguments' said [$(head -n 1 "$work/err")]"
    sed -n 2p "$work/err" | grep -q -F "Try 'tallibo --help'" || fail "'$arguments' gave no hint to --help"
done

[ ! -e "$work/home/Documents/PurseApp.sqlite" ] || fail "a store was made: the app started"
echo "command line: --help, --version and four refusals answered without a display"
