#!/usr/bin/env bash
# A filter that chooses no test is a mistake, not a pass: a test program run with a --gtest_filter
# that matches none of its tests (such as a parameterised suite's test named without its prefix)
# ends with status 1 and says which filter chose nothing; the same program run with a filter that
# matches a test passes, and so does a shard that rightly got no test of the filter (ctest runs the
# programs in shards). scripts/run-tests given arguments that choose no test fails too.
#
# usage: run-filter-rule.sh <a test program built on the shared test main> <its build folder> <the checkout>
set -euo pipefail

program=$1
build=$2
checkout=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "filter rule: $*" >&2
    [ -f "$work/out" ] && { echo "--- output ---" >&2; tail -n 20 "$work/out" >&2; }
    exit 1
}

# Runs $@ with its output in $work/out; its status goes in $status.
run() {
    status=0
    timeout 300 "$@" >"$work/out" 2>&1 || status=$?
}

# The one test the filters below choose, and a name that no test has.
one='Status.APrefixKeepsTheKindAndOkStaysOk'
none='NoSuchSuite.NoSuchCase'

run env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX "$program" --gtest_filter="$none"
[ "$status" -eq 1 ] || fail "a filter that chose no test ended with status $status, not 1"
grep -q "No test matches the filter '$none'" "$work/out" || fail "a filter that chose no test did not say so"

run env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX "$program" --gtest_filter="*$one*"
[ "$status" -eq 0 ] || fail "a filter that chose $one ended with status $status"
grep -q "1 test" "$work/out" || fail "a filter that chose $one did not run it"

# A shard of many gets none of the one test's program: no mistake of the filter's.
run env GTEST_TOTAL_SHARDS=50 GTEST_SHARD_INDEX=49 "$program" --gtest_filter="*$one*"
[ "$status" -eq 0 ] || fail "a shard that got no test of the filter ended with status $status"

run "$checkout/scripts/run-tests" "$build" -R "^$none\$"
[ "$status" -ne 0 ] || fail "scripts/run-tests with arguments that chose no test passed"
grep -q "no test matches the arguments" "$work/out" || fail "scripts/run-tests did not say that nothing matched"
echo "filter rule: a filter that chooses no test fails, with its reason"
