#!/usr/bin/env bash
# Starts tallibo on an empty home folder in a real window on a private X server, waits for the
# Home tab, clicks the History tab with xdotool and checks from the app's log that it switched.
#
# usage: run-xvfb-app.sh <path to tallibo>
set -euo pipefail

binary=$1

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-app-lib.sh"
xvfb_label="xvfb app"
xvfb_run_privately 1 "$0" "$@"

app_begin
app_open

# The History tab is the second of five in the bar at the bottom.
app_click_until 75 645 'Tab shown: History' "the click never switched to the History tab"

app_stop "after a close request"
echo "xvfb app: tallibo started on the Home tab and a click switched to History"
