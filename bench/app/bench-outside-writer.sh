#!/usr/bin/env bash
# How fast the app answers Ctrl+N (a new expense) and Ctrl+S (its save) on a store of ROWS
# expenses (200,000 by default) while another program commits one row at a time as fast as it
# can, beside the same without it: the real tallibo on the phone on a private X server, keys
# through xdotool, each answer timed from just before the key to the stamp of the app's log line
# that says it was done. Every run types an amount between the two keys (untimed).
#
# A save the app refuses (its log says "A new transaction was not saved") is counted and printed
# as refused, with how long it took to say so; its alert is closed and Ctrl+S pressed again until
# the expense is saved. A key that nothing answers within two minutes of the wall clock is a key
# lost: the run ends there with a failure that says so. Once the writer has stopped, Home's
# balance card must show what the store holds. Prints min / median / max of each key with and
# without the writer, the refused saves and the lost keys, and the writer's commits.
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

# Every wait ends when the app answers, or fails after this many seconds of the wall clock.
bound_seconds=120
refused_line='A new transaction was not saved'

count() { grep -c -E "$1" "$log" || true; }
# Milliseconds since the epoch of the newest line matching $1, from its stamp.
stamp_of() {
    local line
    line=$(grep -E "$1" "$log" | tail -n 1)
    date -d "${line:0:23}" +%s%3N
}
# Presses the key $1 and waits for one more line matching $2 (or, with $3, for one more line
# matching $3 instead); prints the milliseconds from just before the key to that line, and which
# of the two it was ("answered" or "other"). A key nothing answers within $bound_seconds is lost:
# the run ends with a failure.
timed_key() {
    local before other_before start deadline
    before=$(count "$2")
    other_before=$(count "${3:-^$}")
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    start=$(date +%s%3N)
    deadline=$(($(date +%s) + bound_seconds))
    xdotool key "$1" || fail "xdotool could not press $1"
    while [ "$(date +%s)" -le "$deadline" ]; do
        if [ "$(count "$2")" -gt "$before" ]; then
            echo "$(($(stamp_of "$2") - start)) answered"
            return 0
        fi
        if [ -n "${3:-}" ] && [ "$(count "$3")" -gt "$other_before" ]; then
            echo "$(($(stamp_of "$3") - start)) other"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || fail "tallibo ended after $1"
        sleep 0.01
    done
    fail "$1 was never answered within $bound_seconds s (no line matching $2): a key lost" \
        "($(wc -l <"$work/refused") saves refused so far)"
}
# Waits for one more line matching $1 than the count $2, for $bound_seconds at most.
wait_for_more() {
    local deadline=$(($(date +%s) + bound_seconds))
    while [ "$(date +%s)" -le "$deadline" ]; do
        [ "$(count "$1")" -gt "$2" ] && return 0
        sleep 0.1
    done
    fail "$3"
}
# min / median / max of the numbers in the file $1.
summary() {
    [ -s "$1" ] || { echo "none"; return 0; }
    sort -n "$1" | awk '{ v[NR] = $1 } END { printf "%d / %d / %d ms", v[1], v[int((NR + 1) / 2)], v[NR] }'
}

# One series: $1 names it. A warm-up run, then $runs timed ones. A refused save is noted in
# $work/refused (with the series' name and how long it took), its alert closed, and the save tried
# again; the time kept for Ctrl+S is that of the save that went through.
series() {
    local name=$1 n s before answer kind
    : >"$work/$name-n"
    : >"$work/$name-s"
    for run in $(seq 0 "$runs"); do
        answer=$(timed_key ctrl+n 'Add screen shown: New Expense')
        read -r n kind <<<"$answer"
        app_settled_after 'Add screen shown: New Expense'
        before=$(count 'Amount row shows: ')
        app_type 5 50
        xdotool key Return
        wait_for_more 'Amount row shows: ' "$before" "the amount was never taken"
        app_settled_after 'Amount row shows: '
        while true; do
            answer=$(timed_key ctrl+s 'Add screen saved: ' "$refused_line")
            read -r s kind <<<"$answer"
            [ "$kind" = answered ] && break
            echo "$name $s" >>"$work/refused"
            app_settled_after "$refused_line"
            app_mark_frames
            xdotool key Return # the alert's Ok
            app_settled "the alert's Ok"
        done
        app_settled_after 'Add screen saved: '
        if [ "$run" -gt 0 ]; then
            echo "$n" >>"$work/$name-n"
            echo "$s" >>"$work/$name-s"
        fi
    done
}

: >"$work/refused"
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
# Once the writer has stopped, Home's balance card shows what the store holds (every row dated
# before tomorrow, the app's own and the writer's).
balance=$(python3 - "$store" <<'PY'
import sqlite3, sys, time
connection = sqlite3.connect(sys.argv[1])
home = connection.execute("SELECT _id FROM Account WHERE isDefault = 1").fetchone()[0]
tomorrow = time.mktime(time.localtime()[:3] + (0, 0, 0, 0, 0, -1)) + 86400
def total(table):
    return connection.execute("SELECT TOTAL(CAST(amount AS REAL)) FROM %s WHERE account = ? AND date < ?" % table,
                              (home, tomorrow)).fetchone()[0]
value = total("Income") - total("Expense")
print(("-" if value < 0 else "") + "$" + format(abs(value), ",.2f"))
PY
)
wait_for_more "Balance card shows: Home ${balance//$/\\$}\$" 0 \
    "Home's balance card never showed the store's $balance after the writer stopped"
app_stop "after the series"

read -r commits seconds <"$work/commits"
refused_alone=$(grep -c '^alone ' "$work/refused" || true)
refused_writer=$(grep -c '^writer ' "$work/refused" || true)
echo "bench-outside-writer: $rows rows, $runs runs each (min / median / max, key to the app's line)"
echo "  without the writer: Ctrl+N $(summary "$work/alone-n"), Ctrl+S $(summary "$work/alone-s");" \
    "saves refused: $refused_alone"
echo "  with the writer:    Ctrl+N $(summary "$work/writer-n"), Ctrl+S $(summary "$work/writer-s");" \
    "saves refused: $refused_writer ($commits commits in ${seconds} s)"
if [ -s "$work/refused" ]; then
    awk '{ print $2 }' "$work/refused" >"$work/refused-ms"
    echo "  refused saves, key to the refusal: $(summary "$work/refused-ms")"
fi
echo "  keys lost: 0; Home's balance card showed the store's $balance after the writer stopped"
