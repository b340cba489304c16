// The main of every test program. Before each test: a fresh, empty home folder (TALLIBO_HOME),
// the time zone UTC, the locale en_US, the clock fixed at 2026-01-15 12:00:00 UTC, and an empty
// main queue (work an earlier test left there is dropped). Layers add their own
// per-test set-up (instant animations, say) through base::testing::addPerTestSetUp.
#include <gtest/gtest.h>

#include "platform/base/testing/TestEnvironment.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    base::testing::installTestEnvironment();
    return RUN_ALL_TESTS();
}
