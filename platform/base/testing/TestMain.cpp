// The main of every test program. Before each test: a fresh, empty home folder (TALLIBO_HOME),
// the time zone UTC, the locale en_US, the clock fixed at 2026-01-15 12:00:00 UTC, and an empty
// main queue (work an earlier test left there is dropped). Layers add their own
// per-test set-up (instant animations, say) through base::testing::addPerTestSetUp.
//
// A filter that chooses no test fails the program: it would otherwise run nothing and pass. (The
// names of a parameterised suite's tests carry a prefix and a parameter, "Layouts/Suite.Case/Phone",
// so "Suite.Case" alone chooses none of them.)
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/testing/TestEnvironment.h"

namespace {

// Whether a filter was given and chose none of the program's tests. A shard of a program run in
// parts (ctest) may rightly get none, so it is not asked there.
bool filterChoseNothing()
{
    const auto& unit = *::testing::UnitTest::GetInstance();
    const std::string filter = GTEST_FLAG_GET(filter);
    return filter != "*" && !GTEST_FLAG_GET(list_tests) && std::getenv("GTEST_TOTAL_SHARDS") == nullptr
        && unit.total_test_count() > 0 && unit.test_to_run_count() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    base::testing::installTestEnvironment();
    const int status = RUN_ALL_TESTS();
    if (status == 0 && filterChoseNothing()) {
        const std::string filter = GTEST_FLAG_GET(filter);
        std::fprintf(stderr,
            "No test matches the filter '%s'. A parameterised suite's tests are named "
            "'Prefix/Suite.Case/Parameter': choose them with --gtest_filter='*Suite.Case*'.\n",
            filter.c_str());
        return 1;
    }
    return status;
}
