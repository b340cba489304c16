#!/usr/bin/env bash
# How fast the app answers Ctrl+N (a new expense) and Ctrl+S (its save) on a store of ROWS
# expenses (200,000 by default) while another program commits one row at a time as fast as it
# can, beside the same without it: the real tallibo on the phone on a private X server, keys
# through xdotool, each answer timed from just before the key to the stamp of the app's log line
# that says it was done. Every run types an amount between the two keys (untimed). Prints min /
# median / max of each key with and without the writer, and the writer's commits; a key never
# answered within two minutes (a key lost) ends it with a failure.
#
#   bench/app/bench-outside-writer.sh BUILD_DIR [ROWS [RUNS]]     (RUNS: 7 by default)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: bench-outside-writer.sh BUILD_DIR [ROWS [RUNS]]}" && pwd)
rows=${2:-200000}
runs=${3:-7}
binary=$build/app/tallibo
[ -x "$binary" ] || { echo "bench-outside-writer: $binary is missing; build it first" >&2; exit 1; }

# shellcheck source=SCRIPTDIR/../../scripts/xvfb-app-lib.sh
source "$here/../../scripts/xvfb-app-lib.sh"
xvfb_label="bench-outside-writer"
xvfb_run_privately 1 "$0" "$build" "$rows" "$runs"

app_begin
app_log_lines=20
writer_pid=""
stop_writer() {
    if [ -n "$writer_pid" ]; then
        kill -TERM "$writer_pid" 2>/dev/null || true
        wait "$writer_pid" 2>/dev/null || true
        writer_pid=""
    fi
}
trap 'stop_writer; xvfb_cleanup' EXIT

# The store of the first start, with ROWS expenses of Home over the last three years.
app_first_start
python3 - "$store" "$rows" <<'PY'
import sqlite3, sys, time
path, rows = sys.argv[1], int(sys.argv[2])
connection = sqlite3.connect(path, isolation_level=None, timeout=30)
home = connection.execute("SELECT _id FROM Account WHERE isDefault = 1").fetchone()[0]
now = time.time() - 86400
connection.execute("BEGIN")
connection.executemany("INSERT INTO Expense (amount, category, date, account) VALUES ('1', 'Seeded', ?, ?)",
                       ((now - i * 94608000.0 / rows, home) for i in range(rows)))
connection.execute("COMMIT")
connection.execute("PRAGMA wal_checkpoint(TRUNCATE)")
connection.close()
PY

count() { grep -c -E "$1" "$log" || true; }
# Milliseconds since the epoch of the newest line matching $1, from its stamp.
stamp_of() {
    local line
    line=$(grep -E "$1" "$log" | tail -n 1)
    date -d "${line:0:23}" +%s%3N
}
# Presses the key $1 and prints the milliseconds from just before it to the line matching $2 that
# it brings; fails when none comes within two minutes.
timed_key() {
    local before start
    before=$(count "$2")
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    start=$(date +%s%3N)
    xdotool key "$1" || fail "xdotool could not press $1"
    for _ in $(seq 12000); do
        if [ "$(count "$2")" -gt "$before" ]; then
            echo $(($(stamp_of "$2") - start))
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || fail "tallibo ended after $1"
        sleep 0.01
    done
    fail "$1 was never answered (no line matching $2): a key lost"
}
# Waits for one more line matching $1 than the count $2.
wait_for_more() {
    for _ in $(seq 1200); do
        [ "$(count "$1")" -gt "$2" ] && return 0
        sleep 0.1
    done
    fail "$3"
}
# min / median / max of the numbers in the file $1.
summary() {
    sort -n "$1" | awk '{ v[NR] = $1 } END { printf "%d / %d / %d ms", v[1], v[int((NR + 1) / 2)], v[NR] }'
}

# One series: $1 names it. A warm-up run, then $runs timed ones.
series() {
    local name=$1 n s before
    : >"$work/$name-n"
    : >"$work/$name-s"
    for run in $(seq 0 "$runs"); do
        n=$(timed_key ctrl+n 'Add screen shown: New Expense')
        app_settle
        before=$(count 'Amount row shows: ')
        app_type 5 50
        xdotool key Return
        wait_for_more 'Amount row shows: ' "$before" "the amount was never taken"
        app_settle
        s=$(timed_key ctrl+s 'Add screen saved: ')
        app_settle
        if [ "$run" -gt 0 ]; then
            echo "$n" >>"$work/$name-n"
            echo "$s" >>"$work/$name-s"
        fi
    done
}

app_open
xvfb_wait_for_line "$log" 'Balance card shows: Home ' 600 >/dev/null || fail "Home's balance never showed"
series alone

# Another program commits one expense at a time, without a pause, for as long as the series runs.
python3 - "$store" "$work/commits" <<'PY' &
import signal, sqlite3, sys, time
path, report = sys.argv[1], sys.argv[2]
connection = sqlite3.connect(path, isolation_level=None, timeout=30)
home = connection.execute("SELECT _id FROM Account WHERE isDefault = 1").fetchone()[0]
commits, start = 0, time.monotonic()
def stop(*_):
    with open(report, "w") as out:
        out.write("%d %.1f\n" % (commits, time.monotonic() - start))
    sys.exit(0)
signal.signal(signal.SIGTERM, stop)
while True:
    connection.execute("INSERT INTO Expense (amount, category, date, account) VALUES ('1', 'Outside', ?, ?)",
                       (time.time() - 3600, home))
    commits += 1
PY
writer_pid=$!
series writer
stop_writer
app_stop "after the series"

read -r commits seconds <"$work/commits"
echo "bench-outside-writer: $rows rows, $runs runs each (min / median / max, key to the app's line)"
echo "  without the writer: Ctrl+N $(summary "$work/alone-n"), Ctrl+S $(summary "$work/alone-s")"
echo "  with the writer:    Ctrl+N $(summary "$work/writer-n"), Ctrl+S $(summary "$work/writer-s")" \
    "($commits commits in ${seconds} s)"
