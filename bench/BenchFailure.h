#pragma once

// How a benchmark says that a step failed. Google Benchmark allows one SkipWithError per run and
// no PauseTiming or ResumeTiming after it, and it prints the error only in the benchmark's line,
// which a later abort of the program never writes: so the reason goes to standard error at once,
// and the caller leaves its loop right after (break), with no timing call on the way.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

namespace bench {

// Ends the running benchmark for `reason`. Call it once, then break out of the loop.
inline void skipFor(benchmark::State& state, const std::string& reason)
{
    std::fprintf(stderr, "benchmark failed: %s\n", reason.c_str());
    std::fflush(stderr);
    state.SkipWithError(reason.c_str());
}

// Ends the program for a failed set-up step, saying which and why.
[[noreturn]] inline void abortFor(const std::string& reason)
{
    std::fprintf(stderr, "benchmark set-up failed: %s\n", reason.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace bench
