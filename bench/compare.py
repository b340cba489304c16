#!/usr/bin/env python3
"""Runs benchmark programs with their pairs interleaved and prints ours beside plain SQLite.

Each benchmark `Foo` with a partner `FooPlainSQLite` in the same program is one pair. The program
runs with random interleaving and repetitions, so the two sides of a pair take turns in one run.
For each side the table gives the median and the min/max over the repetitions of the time per
iteration (or per item, where the benchmark counts items), and the ratio of the medians with the
range of the ratios of the repetitions of the same index. The load average is read before and
after the run.

    bench/compare.py build/release/bench/screenqueries/screenqueries_bench [--repetitions 7]
        [--filter REGEX] [--min-time SECONDS] [--goal Name=1.5 ...]
"""

import argparse
import json
import os
import statistics
import subprocess
import sys


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def per_unit(run):
    """Time of one iteration, or of one item when the benchmark counts items, in microseconds."""
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[run.get("time_unit", "ns")]
    time = run["real_time"] * scale
    items = run.get("items_per_second")
    if items:
        return 1e6 / items, "µs/item"
    return time, "µs"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program", nargs="+")
    parser.add_argument("--repetitions", type=int, default=7)
    parser.add_argument("--filter", default="")
    parser.add_argument("--min-time", default="", help="seconds per repetition (Google Benchmark's min_time)")
    parser.add_argument("--goal", action="append", default=[], help="Name=ratio, the goal of a pair")
    args = parser.parse_args()
    goals = dict((name, float(ratio)) for name, ratio in (goal.split("=") for goal in args.goal))

    for program in args.program:
        command = [program, "--benchmark_format=json", "--benchmark_enable_random_interleaving=true",
                   "--benchmark_repetitions=%d" % args.repetitions]
        if args.filter:
            command.append("--benchmark_filter=" + args.filter)
        if args.min_time:
            command.append("--benchmark_min_time=" + args.min_time)
        before = load_average()
        output = subprocess.run(command, check=True, capture_output=True, text=True, env=os.environ).stdout
        after = load_average()
        runs = [run for run in json.loads(output)["benchmarks"] if run.get("run_type") == "iteration"]
        times = {}
        by_repetition = {}
        units = {}
        for run in runs:
            value, unit = per_unit(run)
            # "Foo/iterations:3" and "FooPlainSQLite/iterations:3" pair by the part before the slash.
            name = run["run_name"].split("/")[0]
            times.setdefault(name, []).append(value)
            by_repetition.setdefault(name, {})[run.get("repetition_index", len(times[name]))] = value
            units[name] = unit
        print("$ " + " ".join(command))
        print("load average before %s, after %s; %d repetitions, interleaved" % (before, after, args.repetitions))
        print("| what | ours median (min–max) | plain SQLite median (min–max) | ratio of medians (range) | goal | met |")
        print("|---|---|---|---|---|---|")
        for name in times:
            if name.endswith("PlainSQLite") or name + "PlainSQLite" not in times:
                continue
            ours, plain = times[name], times[name + "PlainSQLite"]
            pairs = by_repetition[name + "PlainSQLite"]
            ratios = [value / pairs[index] for index, value in by_repetition[name].items() if index in pairs]
            ratio = statistics.median(ours) / statistics.median(plain)
            goal = goals.get(name)
            met = "" if goal is None else ("met" if ratio <= goal else "not met")
            print("| %s | %.1f (%.1f–%.1f) %s | %.1f (%.1f–%.1f) %s | %.2f× (%.2f–%.2f) | %s | %s |" % (
                name, statistics.median(ours), min(ours), max(ours), units[name], statistics.median(plain),
                min(plain), max(plain), units[name], ratio, min(ratios), max(ratios),
                "" if goal is None else "≤ %.1f×" % goal, met))
        for name in times:
            if name.endswith("PlainSQLite") or name + "PlainSQLite" in times:
                continue
            values = times[name]
            print("| %s (alone) | %.1f (%.1f–%.1f) %s | | | | |" % (
                name, statistics.median(values), min(values), max(values), units[name]))
        print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
