#!/usr/bin/env bash
# Text contrast in a real window on a private X server, read from its pixels: in a light and in a
# dark theme, the texts of Home's bar, the Settings menu and Settings > Categories (among them the
# selected kind's title, which sat in the accent on an accent fill) each reach 4.5:1 against what
# is drawn behind them. Each text is measured as the rectangle around it: its commonest colour (the
# background) against the pixel that stands out most from it.
#
# usage: run-xvfb-contrast.sh <path to tallibo>
set -euo pipefail

binary=$1
pixels="$(dirname "${BASH_SOURCE[0]}")/../../scripts/xwd-pixels.py"

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb contrast"
xvfb_run_privately 1 "$0" "$@"

app_begin
settings="$work/home/Preferences/standard.json"

dump() {
    xwd -silent -id "$window" -out "$work/window.xwd" || fail "xwd could not dump the window"
}

# Fails unless the text in the points ($2, $3) to ($2 + $4, $3 + $5) reads at 4.5:1; $1 names it.
readable() {
    local x y w h ratio
    read -r x y <<<"$(app_at "$2" "$3")"
    read -r w h <<<"$(app_at "$4" "$5")"
    ratio=$("$pixels" "$work/window.xwd" ratio "$x" "$y" "$w" "$h")
    echo "xvfb contrast: $theme: $1 at $ratio:1"
    python3 -c "import sys; sys.exit(0 if float('$ratio') >= 4.5 else 1)" || {
        "$pixels" "$work/window.xwd" png "${TMPDIR:-/tmp}/xvfb-contrast-failed.png" || true
        fail "$theme: $1 reads at $ratio:1, below 4.5:1"
    }
}

# Chooses the theme $1 for the next start, as the theme chooser saves it.
choose_theme() {
    python3 - "$settings" "$1" <<'EOF'
import json, sys
path, name = sys.argv[1], sys.argv[2]
with open(path) as f:
    values = json.load(f)
values["kAppThemeName"] = name
with open(path, "w") as f:
    json.dump(values, f, indent=2)
EOF
}

app_first_start
for theme in "Tallibo Light" "Tallibo Dark"; do
    choose_theme "$theme"
    app_open
    sleep 1
    dump
    readable "Home's title" 110 22 155 40

    app_click 337 645 # Settings
    dump
    readable "the Settings title" 110 22 155 40
    readable "the Account Settings row" 60 120 200 30

    app_click_until 114 409 'Categories screen shown' "Settings > Categories did not open"
    sleep 1
    dump
    readable "the Categories title" 110 22 155 40
    readable "the Income segment" 40 78 120 24
    readable "the selected Expense segment" 215 78 120 24

    app_stop "in $theme"
done
echo "xvfb contrast: Home, Settings and Categories read at 4.5:1 in a light and a dark theme"
