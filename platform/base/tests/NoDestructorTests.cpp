#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/NoDestructor.h"

namespace {

// Says whether its destructor has run; holds nothing on the heap, so a held one that is never
// destroyed leaks nothing.
struct Probe {
    const char* state = "alive";
    ~Probe() { state = "destroyed"; }
};

Probe& heldProbe()
{
    static base::NoDestructor<Probe> probe;
    return *probe;
}

struct Counted {
    Counted(int* destroyed, int value)
        : destroyed(destroyed)
        , value(value)
    {
    }
    ~Counted() { ++*destroyed; }
    int* destroyed;
    int value;
};

// An exit handler registered before the object is made runs after the destructors of the static
// objects made later: a plain static would be gone by then.
TEST(NoDestructor, StaysUsableWhileTheProcessExits)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit([] { std::fprintf(stderr, "at exit the value is %s\n", heldProbe().state); });
            (void)heldProbe();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "at exit the value is alive");
}

TEST(NoDestructor, MakesItsValueFromArgumentsAndNeverDestroysIt)
{
    int destroyed = 0;
    {
        base::NoDestructor<Counted> counted(&destroyed, 7);
        EXPECT_EQ(counted->value, 7);
        EXPECT_EQ(&*counted, counted.get());
    }
    EXPECT_EQ(destroyed, 0) << "the value was destroyed with its holder";

    // Static, as the holder is meant to be: what the values own stays reachable.
    static base::NoDestructor<std::vector<std::string>> names(std::vector<std::string> { "Food", "Fuel", "Rent" });
    EXPECT_EQ(names->size(), 3u);
    EXPECT_EQ(names->back(), "Rent");
    static const base::NoDestructor<std::string> repeated(3, 'x');
    EXPECT_EQ(*repeated, "xxx");
    static base::NoDestructor<std::unique_ptr<int>> moved(std::make_unique<int>(5));
    ASSERT_TRUE(*moved);
    EXPECT_EQ(**moved, 5);
}

} // namespace
