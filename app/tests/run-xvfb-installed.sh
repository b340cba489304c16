#!/usr/bin/env bash
# The app as a user installs it, with no checkout left behind: this checkout's last commit is cloned
# into a scratch folder, built there as `make run` builds it (the compiler cache that this
# checkout's release build filled answers the compiles: no compile line names the checkout), put
# into a scratch prefix by `make install`, and the clone is removed with its build. Then:
# 1. the prefix holds the programs, their resources and the desktop's pieces in their XDG places,
#    the launcher entry starting the installed program, and no file names the clone;
# 2. `tallibo --version` prints the version;
# 3. on a private X server, the installed app's window comes up and a theme change reads the theme
#    table from the prefix; the installed Today widget's window comes up;
# 4. neither program's log names a path inside the clone;
# 5. `make uninstall` removes every file the install put in place.
# Uncommitted changes are not in the clone: commit them first.
#
# usage: run-xvfb-installed.sh   (JOBS: build jobs, default all processors; WERROR: as for make)
set -euo pipefail

checkout=$(git -C "$(dirname "${BASH_SOURCE[0]}")" rev-parse --show-toplevel)

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$checkout/scripts/xvfb-app-lib.sh"
xvfb_label="installed app"
xvfb_run_privately 1 "$0" "$@"

app_begin
clone="$work/clone"
prefix="$work/prefix"
build_log="$work/build.log"
widget_log="$work/widget.err"

# Says what went wrong, followed by the end of the file that shows it ($2: the build's log, the
# widget's, an installed file; the app's log when not given), and ends.
# Messages go to the script's own standard error (descriptor 3), which the programs started later
# do not write to: their traces are in their logs.
exec 3>&2
fail() {
    local shown=${2:-$log}
    echo "$xvfb_label: $1" >&3
    if [ -f "$shown" ]; then
        echo "--- $shown ---" >&3
        tail -n 60 "$shown" >&3
    fi
    exit 1
}

# 1. A clone of the last commit, built and installed, then removed.
commit=$(git -C "$checkout" rev-parse HEAD)
if [ -n "$(git -C "$checkout" status --porcelain --untracked-files=no)" ]; then
    echo "$xvfb_label: $checkout has uncommitted changes; this tests commit ${commit:0:12} without them" >&2
fi
git clone --quiet --no-checkout "$checkout" "$clone" >"$build_log" 2>&1 || fail "git could not clone $checkout" "$build_log"
git -C "$clone" checkout --quiet --detach "$commit" >>"$build_log" 2>&1 || fail "the clone has no commit $commit" "$build_log"

# The build as `make run` makes it (same folder inside the checkout, same options), so that the
# compiles are those of this checkout's release build; the calling make's own variables stay out.
compiles="$work/ccache-stats.log"
(
    cd "$clone"
    env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL CCACHE_STATSLOG="$compiles" \
        make --no-print-directory install BUILD_DIR=build/release PREFIX="$prefix" \
        WERROR="${WERROR:-OFF}" JOBS="${JOBS:-$(nproc)}"
) >>"$build_log" 2>&1 || fail "the clone did not build and install" "$build_log"
if command -v ccache >/dev/null && [ -f "$compiles" ]; then
    hits=$(grep -c -E '^(direct|preprocessed)_cache_hit$' "$compiles" || true)
    misses=$(grep -c -E '^cache_miss$' "$compiles" || true)
    echo "$xvfb_label: compiler cache: $hits hits and $misses misses building the clone"
    # The sources that missed, for a look at what their compile lines hold.
    awk '/^# / { source = $2 } /^cache_miss$/ { print "  missed: " source }' "$compiles" | head -n 20
    # This checkout's release build, made just before with the same options, filled the cache for
    # every compile of the clone's; most of them missing means the compile lines differ between
    # checkouts, and every other checkout and CI pay a whole build.
    if [ "$misses" -gt "$hits" ]; then
        fail "$misses of $((hits + misses)) compiles of the clone missed the compiler cache: their compile lines differ from this checkout's (a path of the checkout in them?)"
    fi
fi
# The list of what was installed, kept for `make uninstall` at the end.
mkdir -p "$work/installed"
cp "$clone/build/release/install_manifest.txt" "$work/installed/" || fail "the install left no install_manifest.txt"
rm -rf "$clone"
[ ! -e "$clone" ] || fail "the clone could not be removed"

for file in bin/tallibo bin/tallibo-today share/tallibo/theme_colors.json share/tallibo/interfaces \
    share/tallibo/images share/tallibo/sounds share/applications/tallibo.desktop \
    share/mime/packages/tallibo.xml share/icons/hicolor/48x48/apps/tallibo.png \
    share/icons/hicolor/256x256/apps/tallibo.png; do
    [ -e "$prefix/$file" ] || fail "the install put no $file into the prefix" "$build_log"
done
entry="$prefix/share/applications/tallibo.desktop"
expected_exec="Exec=\"$prefix/bin/tallibo\""
[ "$(grep -c '^Exec=' "$entry")" -eq 5 ] || fail "the launcher entry has not its five Exec lines (the app and four quick actions)" "$entry"
if grep '^Exec=' "$entry" | grep -v -q -F "$expected_exec"; then
    fail "an Exec line of the launcher entry does not start the installed program ($expected_exec)" "$entry"
fi
grep -q -F '<glob pattern="*.tbk"/>' "$prefix/share/mime/packages/tallibo.xml" || fail "the file type has no *.tbk"
grep -q '^MimeType=.*x-scheme-handler/tallibo;' "$entry" || fail "the launcher entry does not handle tallibo:// links" "$entry"
named=$(grep -r -l -F "$clone" "$prefix" || true)
[ -z "$named" ] || fail "installed files name the removed clone: $named"

# 2. The version, without a display.
version=$("$prefix/bin/tallibo" --version 2>&1) || fail "tallibo --version failed: $version"
[[ "$version" =~ ^tallibo\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "tallibo --version printed [$version]"

# 3. The window, and a theme change: Settings > App Themes, the selected theme's strip opens the
#    list (which reads the theme table), and Tallibo Dark is made from the table read again.
binary="$prefix/bin/tallibo"
exec 2>>"$work/programs.err"
table_read="^.* Path $prefix/share/tallibo/theme_colors\\.json\$"
app_open
xvfb_wait_for_line "$log" "$table_read" 600 >/dev/null || fail "the app's start did not read the theme table from the prefix" "$log"
app_click_until 337 645 'Tab shown: Settings'
app_click 114 359 # App Themes
app_click_until 187 119 "$table_read" "the theme list did not open from the selected theme's strip"
analytics="$work/home/Logs/analytics.jsonl"
dark_themes() { grep -c 'Current_AppTheme_Dark' "$analytics" 2>/dev/null || true; }
before=$(dark_themes)
app_click_until 115 176 "$table_read" "choosing Tallibo Dark did not read the theme table"
for _ in $(seq 50); do
    [ "$(dark_themes)" -gt "$before" ] && break
    sleep 0.1
done
[ "$(dark_themes)" -gt "$before" ] || fail "choosing Tallibo Dark made no dark theme from the table"
app_stop "after the theme change"

env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$prefix/bin/tallibo-today" 2>"$widget_log" &
# shellcheck disable=SC2034 # the library's steps wait for and stop $pid
pid=$!
xvfb_wait_for_line "$widget_log" 'Today widget shown' 300 >/dev/null || fail "the Today widget never showed its window" "$widget_log"
xvfb_find_window '^Tallibo Today$' >/dev/null || fail "xdotool could not find the Today widget's window" "$widget_log"
status=0
xvfb_stop_program || status=$?
[ "$status" -eq 0 ] || fail "tallibo-today exited with status $status after a close request" "$widget_log"

# 4. Nothing the programs logged points into the clone.
for file in "$log" "$widget_log"; do
    named=$(grep -F "$clone" "$file" || true)
    [ -z "$named" ] || fail "$(basename "$file") names the removed clone: $named"
done

# 5. The uninstall, as the README gives it, from the list the install wrote.
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make --no-print-directory -C "$checkout" uninstall BUILD_DIR="$work/installed" >"$work/uninstall.log" 2>&1 \
    || fail "make uninstall failed" "$work/uninstall.log"
while IFS= read -r file || [ -n "$file" ]; do
    [ ! -e "$file" ] || fail "make uninstall left $file" "$work/uninstall.log"
done <"$work/installed/install_manifest.txt"
[ ! -e "$prefix/share/tallibo" ] || fail "make uninstall left the resources' folder" "$work/uninstall.log"

echo "$xvfb_label: built from a clone, installed into a prefix, and with the clone gone the app showed" \
    "its window, changed its theme from the prefix's table and printed \"$version\"; the widget showed its window;" \
    "make uninstall removed it all"
