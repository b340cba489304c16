#!/usr/bin/env bash
# The app's start as a user meets it, measured from outside the process beside HomeBank (Debian's
# `homebank`) on the same data and the same private X server: launch to the window mapped, launch
# to the balance drawn (the pixels of the Home balance, for HomeBank of its account list, polled on
# the server until they equal those of the settled window), the resident memory three seconds after
# the window, and the CPU the settled app spends when its window loses the focus and when it quits.
# Each data set gets one untimed start (which also takes the settled pixels), then BENCH_APP_RUNS
# (7) starts of each program, interleaved. Prints min / median / max of each figure, with the load
# average during the runs, and keeps the table in BUILD_DIR/bench-app.md.
#
#   bench/app/bench-app.sh BUILD_DIR [ROWS ...]      (make bench-app; rows 0 100000 200000 by default)
#
# HomeBank is installed here when missing, never by the build or the tests.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: bench-app.sh BUILD_DIR [ROWS ...]}" && pwd)
shift
row_counts=("$@")
[ ${#row_counts[@]} -gt 0 ] || row_counts=(0 100000 200000)
runs=${BENCH_APP_RUNS:-7}

tallibo=$build/app/tallibo
probe=$build/bench/app/app-start-probe
seed=$build/bench/app/app-bench-seed
for program in "$tallibo" "$probe" "$seed"; do
    [ -x "$program" ] || { echo "bench-app: $program is missing; build first (make bench-app does)" >&2; exit 1; }
done

if ! command -v homebank >/dev/null 2>&1; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "bench-app: installing homebank to compare with"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get install -y -qq --no-install-recommends homebank >/dev/null 2>&1 \
        || { $sudo apt-get update -qq && $sudo apt-get install -y -qq --no-install-recommends homebank >/dev/null; }
fi

# shellcheck source=../../scripts/xvfb-test-lib.sh
source "$here/../../scripts/xvfb-test-lib.sh"
xvfb_label="bench-app"
xvfb_run_privately 1 "$0" "$build" "${row_counts[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
results=$work/results
: >"$results"

# Where each program shows what the user waits for, as fractions of its window: Tallibo's balance
# card on the phone (15,126 to 360,206 of 375 × 667 points), HomeBank's account list with its
# total (its default 1024 × 600 window).
tallibo_region=0.04,0.189,0.92,0.12
homebank_region=0.01,0.17,0.48,0.17

load_now() { cut -d' ' -f1 /proc/loadavg; }

# Runs the probe on one start; $1 the program's label, $2 the row count, $3 the run ("warm-up"
# takes the settled pixels), the rest after "--" the start command.
measure() {
    local label=$1 rows=$2 run=$3
    shift 3
    local name region reference=$work/$label-$rows.reference capture=()
    if [ "$label" = tallibo ]; then
        name='^Tallibo$'
        region=$tallibo_region
    else
        name='- HomeBank$'
        region=$homebank_region
    fi
    [ "$run" != warm-up ] || capture=(--capture)
    local load line
    load=$(load_now)
    line=$("$probe" --name "$name" --region "$region" --reference "$reference" "${capture[@]}" -- "$@" 2>&1) \
        || line="failed: $line"
    [ "$run" = warm-up ] || echo "$label $rows $load $line" >>"$results"
    echo "  $label, $rows rows, $run: $line (load $load)"
}

for rows in "${row_counts[@]}"; do
    data=$work/rows-$rows
    mkdir -p "$data/homebank-home"
    "$seed" "$rows" "$data/tallibo-home" "$data/bench.xhb"
    tallibo_start=(env TALLIBO_HOME="$data/tallibo-home" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
        "$tallibo" --device "iPhone 6")
    homebank_start=(env HOME="$data/homebank-home" XDG_CONFIG_HOME="$data/homebank-home/.config"
        homebank "$data/bench.xhb")
    echo "$rows rows:"
    measure tallibo "$rows" warm-up "${tallibo_start[@]}"
    measure homebank "$rows" warm-up "${homebank_start[@]}"
    for run in $(seq "$runs"); do
        measure tallibo "$rows" "$run" "${tallibo_start[@]}"
        measure homebank "$rows" "$run" "${homebank_start[@]}"
    done
done

# min / median / max of field $3 (a key) for program $1 and row count $2, each divided by $4.
stats() {
    awk -v program="$1" -v rows="$2" -v key="$3" -v scale="$4" '
        $1 == program && $2 == rows {
            for (i = 4; i <= NF; ++i) { split($i, pair, "="); if (pair[1] == key && pair[2] >= 0) print pair[2] / scale }
        }' "$results" | sort -g | awk '
        { value[NR] = $1 }
        END {
            if (NR == 0) { print "-"; exit }
            median = NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2
            printf "%.1f / %.1f / %.1f\n", value[1], median, value[NR]
        }'
}
median_of() { stats "$@" | awk -F' / ' '{ print $2 }'; }
ratio() {
    local a b
    a=$(median_of tallibo "$1" "$2" 1)
    b=$(median_of homebank "$1" "$2" 1)
    awk -v a="$a" -v b="$b" 'BEGIN { if (b > 0) printf "%.2f×\n", a / b; else print "-" }'
}
loads=$(awk '{ print $3 }' "$results" | sort -g | awk '{ v[NR] = $1 } END { printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR] }')
failed=$(awk '$0 ~ /drawn_ms=-1/ || $0 !~ /exit=0/' "$results" | wc -l)
# A start that failed gives no figures; it is counted above.

{
    echo "## Start beside HomeBank, $(date -u '+%Y-%m-%d %H:%M UTC'), $runs runs each, interleaved"
    echo
    echo "Command: \`make bench-app\` (bench/app/bench-app.sh $build ${row_counts[*]}), $(nproc) cores,"
    echo "load average (1 min) at the runs' starts min / median / max: $loads."
    echo "Each cell: min / median / max. Starts whose pixels never settled or that exited non-zero: $failed."
    echo
    echo "| rows | figure | Tallibo | HomeBank | ratio of medians |"
    echo "|---|---|---|---|---|"
    for rows in "${row_counts[@]}"; do
        echo "| $rows | launch → window mapped, ms | $(stats tallibo "$rows" mapped_ms 1) | $(stats homebank "$rows" mapped_ms 1) | $(ratio "$rows" mapped_ms) |"
        echo "| $rows | launch → balance drawn, ms | $(stats tallibo "$rows" drawn_ms 1) | $(stats homebank "$rows" drawn_ms 1) | $(ratio "$rows" drawn_ms) |"
        echo "| $rows | RSS 3 s after the window, MB | $(stats tallibo "$rows" rss_kb 1024) | $(stats homebank "$rows" rss_kb 1024) | $(ratio "$rows" rss_kb) |"
        echo "| $rows | CPU on focus gain, ms | $(stats tallibo "$rows" focus_gain_cpu_us 1000) | $(stats homebank "$rows" focus_gain_cpu_us 1000) | |"
        echo "| $rows | CPU on focus loss, ms | $(stats tallibo "$rows" focus_loss_cpu_us 1000) | $(stats homebank "$rows" focus_loss_cpu_us 1000) | |"
        echo "| $rows | CPU on quit, ms | $(stats tallibo "$rows" quit_cpu_us 1000) | $(stats homebank "$rows" quit_cpu_us 1000) | |"
    done
} | tee "$build/bench-app.md"
