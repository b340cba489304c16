#include <gtest/gtest.h>

#include "platform/base/TextFolding.h"

namespace {

TEST(TextFolding, AccentsAndCaseFoldAlike)
{
    struct Case {
        const char* text;
        const char* part;
        bool contained;
    };
    const Case cases[] = {
        { "Café", "cafe", true },
        { "CAFÉ", "café", true },
        { "cafe", "CAFÉ", true },
        { "Crème brûlée", "BRULEE", true },
        { "Straße", "STRASSE", true }, // full case folding
        { "Seafood", "foo", true },
        { "Food", "FOO", true },
        { "Salary", "foo", false },
        { "Ångström", "angs", true },
        { "Fuel", "", true }, // an empty text is in every text
        { "", "x", false },
        { "日本料理", "料理", true },
        { "Cafe", "fé", true },
        { "Cafe", "fá", false },
    };
    for (const auto& test : cases)
        EXPECT_EQ(base::containsFolded(test.text, test.part), test.contained) << test.text << " / " << test.part;
    EXPECT_EQ(base::foldedForSearch("ÉCOLE Noël"), "ecole noel");
    // A broken sequence does not stop the fold.
    EXPECT_FALSE(base::foldedForSearch("ab\xff").empty());
}

} // namespace
