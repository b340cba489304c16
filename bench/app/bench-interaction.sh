#!/usr/bin/env bash
# How fast the app answers a user's clicks, measured from outside the process: the real tallibo
# on the phone (iPhone 6, 375 × 667 points) on a private X server, on a store of ROWS seeded
# transactions, clicked through XTest at the fixed points of the phone layout the window tests
# click. For each action, from the input: the time to the window's first damage, the time to the
# settled frame (the last damage before 300 ms without any), the CPU the app's threads spent
# in between, and the app's minor page faults from the input to the end of those 300 ms; and what
# was drawn for it: the damage rectangles the X server was given, and the views, the pictures of
# layered views and the frame pixels the app drew (its own ui::DrawCounts, read from its memory at
# the address of their symbol). These depend far less on the load than the times do, though a
# loaded machine drops frames of an animation and so draws less. Each action gets a start of its own: its setup, one untimed warm-up, then BENCH_INTERACTION_RUNS (7)
# runs of the action, each followed by the step that undoes it (timed too). Every start begins
# from the same home folder: the seeded store after one untimed start (which makes what a first
# start makes), so that no action finds what another left behind.
# Prints min / median / max of each figure, with the load average during the runs, and keeps the
# table in BUILD_DIR/bench-interaction.md. BENCH_INTERACTION_ONLY, a regular expression, keeps the
# actions whose name it matches.
#
# With a second build (BASE_BUILD_DIR, an older tallibo, say main's), both programs answer every
# action in the same run, in turn (which of the two goes first alternates from action to action),
# with this build's probe and seeded store, so that a change is measured beside what it changes
# under the same load; the table then has a row for each of them.
#
#   bench/app/bench-interaction.sh BUILD_DIR [ROWS [BASE_BUILD_DIR]]
#       (make bench-interaction [BENCH_INTERACTION_BASE=DIR]; 1000 rows by default)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: bench-interaction.sh BUILD_DIR [ROWS [BASE_BUILD_DIR]]}" && pwd)
rows=${2:-1000}
base_build=${3:-}
[ -z "$base_build" ] || base_build=$(cd "$base_build" && pwd)
runs=${BENCH_INTERACTION_RUNS:-7}

# The programs compared, by the name the table gives them.
labels=(this)
binaries=("$build/app/tallibo")
if [ -n "$base_build" ]; then
    labels=(base this)
    binaries=("$base_build/app/tallibo" "$build/app/tallibo")
fi
probe=$build/bench/app/app-interaction-probe
seed=$build/bench/app/app-bench-seed
for program in "${binaries[@]}" "$probe" "$seed"; do
    [ -x "$program" ] || { echo "bench-interaction: $program is missing; build first (make bench-interaction does)" >&2; exit 1; }
done
binary=${binaries[0]}

# Where each program keeps its drawing counters (ui::DrawCounts), as its symbol table says.
counts_symbol=_ZZN2ui10DrawCounts7currentEvE6counts
counts_at=()
for program in "${binaries[@]}"; do
    address=$(nm "$program" | awk -v symbol="$counts_symbol" '$3 == symbol && !found++ { print $1 }')
    [ -n "$address" ] || { echo "bench-interaction: $program has no $counts_symbol in its symbol table" >&2; exit 1; }
    counts_at+=("$address")
done

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$here/../../scripts/xvfb-app-lib.sh"
xvfb_label="bench-interaction"
xvfb_run_privately 1 "$0" "$build" "$rows" ${base_build:+"$base_build"}

app_begin
app_log_lines=20
results=$work/results
: >"$results"
"$seed" "$rows" "$TALLIBO_HOME" "$work/unused.xhb"
cp -a "$TALLIBO_HOME" "$work/seeded-home"
# The app's output is its log, which stays in $log for fail; the table is what this prints. Each
# program makes its own first start from the seeded store.
for program in "${!binaries[@]}"; do
    binary=${binaries[$program]}
    rm -rf "$TALLIBO_HOME"
    cp -a "$work/seeded-home" "$TALLIBO_HOME"
    app_start >/dev/null 2>&1
    app_wait_for_home
    app_stop "after the first start of ${labels[$program]}"
    rm -rf "$TALLIBO_HOME/Logs"
    cp -a "$TALLIBO_HOME" "$work/started-home-${labels[$program]}"
done

# The actions: a name, the steps that lead to where it starts (once, untimed), the action, the log
# line it must bring, the step that undoes it, that step's log line (empty: none is logged), and
# a line the start's log must hold at the end when the setup itself logs nothing checked. Steps
# are the probe's (click X Y, drag X1 Y1 X2 Y2 MOVES, key NAME; ';' between them), at the points
# of the window tests: the tab bar at y 645 (Home 37, History 75, Add 187, Reports 262, Settings
# 337), the Add screen's Amount row at 187,209 and the keypad's 1 at 72,351 and ⌫ at 149,228,
# History's first row at 150,318 and its period button at 187,88, whose popup has All at 187,466
# (the seeded rows end yesterday: early in a month the month's list, which History starts on, has
# too few rows for a fling, or none), the list between y 260 and 610, the Reports menu's first row
# at 150,125 (the category report of today, which the seeded rows leave empty), Settings' App
# Themes row at 114,359.
actions=(
    "keypad digit on the amount popup|click 187 645; click 187 209|click 72 351||click 149 228|"
    "open a History row's editor|click 75 645; click 187 88; click 187 466|click 150 318||key Escape||History shown: All"
    "open the Add screen||click 187 645|Add screen shown|key Escape|Add screen closed"
    "push the category report|click 262 645|click 150 125|Category report shown|key Escape|Reports menu shown"
    "push Themes|click 337 645|click 114 359||key Escape|"
    "fling in History|click 75 645; click 187 88; click 187 466|drag 187 580 187 280 6||drag 187 280 187 580 6||History shown: All"
    "Home → History tab||click 75 645|Tab shown: History|click 37 645|Tab shown: Home"
)
# What each action's undoing step is called in the table.
resets=("⌫ on the keypad" "Escape from the editor" "Escape from the Add screen" "Escape from the report"
    "Escape from Themes" "fling back" "History → Home tab")

load_now() { cut -d' ' -f1 /proc/loadavg; }

# BENCH_INTERACTION_ONLY (an extended regular expression) keeps the actions whose name matches.
only=${BENCH_INTERACTION_ONLY:-}
for index in "${!actions[@]}"; do
    IFS='|' read -r name setup action expect reset reset_expect setup_check <<<"${actions[$index]}"
    [ -z "$only" ] || [[ "$name" =~ $only ]] || continue
    order=("${!binaries[@]}")
    if [ $((index % 2)) -eq 1 ] && [ "${#binaries[@]}" -eq 2 ]; then
        order=(1 0)
    fi
    for program in "${order[@]}"; do
        binary=${binaries[$program]}
        label=${labels[$program]}
        # The home folder as the first start left it, with no log: waiting for Home waits for this start's.
        rm -rf "$TALLIBO_HOME"
        cp -a "$work/started-home-$label" "$TALLIBO_HOME"
        app_start LANG=en_US.UTF-8 >/dev/null 2>&1
        app_wait_for_home
        sleep 1
        arguments=(--pid "$pid" --log "$log" --runs "$runs" --counts "${counts_at[$program]}" --action "$action"
            --reset "$reset")
        [ -z "$setup" ] || arguments+=(--setup "$setup")
        [ -z "$expect" ] || arguments+=(--expect "$expect")
        [ -z "$reset_expect" ] || arguments+=(--reset-expect "$reset_expect")
        load=$(load_now)
        echo "$name, $label (load $load):"
        lines=$("$probe" "${arguments[@]}") || fail "the probe failed on: $name ($label)"
        while read -r line; do
            echo "  $line"
            case "$line" in
            step=*) echo "$index|$label|$load|$line" >>"$results" ;;
            esac
        done <<<"$lines"
        [ -z "$setup_check" ] || grep -q -E "$setup_check" "$log" || fail "the setup of \"$name\" ($label) never led to: $setup_check"
        app_stop "after: $name ($label)"
    done
done

# min / median / max of the figure $4 of the row $1 of the program $2 ($3: action or reset) over
# the runs that did what they should (damage came, and the log line, when one is expected), each
# divided by $5 (1 when not given).
stats() {
    awk -F'|' -v index_="$1" -v label="$2" -v step="step=$3" -v key="$4" -v unit="${5:-1}" '
        $1 == index_ && $2 == label && index($4, step " ") == 1 {
            n = split($4, fields, " ")
            ok = 1; value = ""
            for (i = 1; i <= n; ++i) {
                split(fields[i], pair, "=")
                if (pair[1] == key) value = pair[2]
                if (pair[1] == "first_ms" && pair[2] < 0) ok = 0
                if (pair[1] == "logged" && pair[2] == "0") ok = 0
                if (pair[1] == "timed_out" && pair[2] == "1") ok = 0
            }
            if (ok && value != "-") print value / unit
        }' "$results" | sort -g | awk '
        { value[NR] = $1 }
        END {
            if (NR == 0) { print "-"; exit }
            median = NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2
            printf "%.1f / %.1f / %.1f\n", value[1], median, value[NR]
        }'
}
# "good/all": the runs of the row that did what they should, of all its runs.
good_runs() {
    awk -F'|' -v index_="$1" -v label="$2" -v step="step=$3" '
        $1 == index_ && $2 == label && index($4, step " ") == 1 {
            all++
            if ($4 !~ /first_ms=-1/ && $4 !~ /logged=0/ && $4 !~ /timed_out=1/) good++
        }
        END { printf "%d/%d\n", good, all }' "$results"
}
loads=$(cut -d'|' -f3 "$results" | sort -g | awk '{ v[NR] = $1 } END { printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR] }')

{
    echo "## Interaction, $(date -u '+%Y-%m-%d %H:%M UTC'), $runs runs each, action and its undoing in turn"
    echo
    echo "Command: \`make bench-interaction\` (bench/app/bench-interaction.sh $build $rows), $(nproc) cores,"
    echo "load average (1 min) at each action's start min / median / max: $loads."
    echo "Phone layout, a store of $rows transactions. Times from the input (a click's press, a fling's"
    echo "press, a key) to the window's first damage and to its settled frame (the last damage before"
    echo "300 ms without any); CPU: the app's threads from the input to the settled frame; page faults:"
    echo "the app's minor faults from the input to the end of the quiet 300 ms; damage rectangles: those"
    echo "the X server reported from the input to the settled frame; views, pictures and pixels: the"
    echo "app's ui::DrawCounts from the input to the end of the quiet time (pixels in thousands). Each cell:"
    echo "min / median / max over the runs that brought damage and, where one is expected, their log line."
    echo
    [ -z "$base_build" ] || echo "Rows \"base\": $base_build/app/tallibo; rows \"this\": $build/app/tallibo."
    [ -z "$base_build" ] || echo
    echo "| action | build | first damage, ms | settled, ms | CPU, ms | page faults | pixels drawn, K | views drawn | pictures made | damage rectangles | runs |"
    echo "|---|---|---|---|---|---|---|---|---|---|---|"
    for index in "${!actions[@]}"; do
        IFS='|' read -r name _ <<<"${actions[$index]}"
        [ -z "$only" ] || [[ "$name" =~ $only ]] || continue
        for label in "${labels[@]}"; do
            echo "| $name | $label | $(stats "$index" "$label" action first_ms) | $(stats "$index" "$label" action settled_ms) | $(stats "$index" "$label" action cpu_ms) | $(stats "$index" "$label" action faults) | $(stats "$index" "$label" action pixels 1000) | $(stats "$index" "$label" action views) | $(stats "$index" "$label" action pictures) | $(stats "$index" "$label" action rects) | $(good_runs "$index" "$label" action) |"
        done
        for label in "${labels[@]}"; do
            echo "| ↳ ${resets[$index]} | $label | $(stats "$index" "$label" reset first_ms) | $(stats "$index" "$label" reset settled_ms) | $(stats "$index" "$label" reset cpu_ms) | $(stats "$index" "$label" reset faults) | $(stats "$index" "$label" reset pixels 1000) | $(stats "$index" "$label" reset views) | $(stats "$index" "$label" reset pictures) | $(stats "$index" "$label" reset rects) | $(good_runs "$index" "$label" reset) |"
        done
    done
} | tee "$build/bench-interaction.md"
