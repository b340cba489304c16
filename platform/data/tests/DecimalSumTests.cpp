#include <random>

#include <gtest/gtest.h>

#include "platform/data/detail/DecimalText.h"

namespace {

using data::detail::DecimalSum;

base::Decimal parse(const std::string& text)
{
    return base::Decimal::fromString(text).value();
}

// The fast 128-bit sum against plain Decimal addition, over columns of mixed scales and sizes,
// including values big enough to push the sum onto the Decimal road half-way.
TEST(DecimalSum, MatchesDecimalAdditionOverRandomColumns)
{
    std::mt19937_64 random(7);
    for (int column = 0; column < 300; ++column) {
        DecimalSum sum;
        base::Decimal expected;
        int rows = static_cast<int>(random() % 200);
        int digits = 1 + static_cast<int>(random() % (column % 10 == 0 ? 36 : 12));
        for (int row = 0; row < rows; ++row) {
            std::string text = random() % 2 ? "-" : "";
            int wholeDigits = 1 + static_cast<int>(random() % digits);
            for (int i = 0; i < wholeDigits; ++i)
                text += static_cast<char>('0' + random() % 10);
            if (int scale = static_cast<int>(random() % 6); scale > 0) {
                text += '.';
                for (int i = 0; i < scale; ++i)
                    text += static_cast<char>('0' + random() % 10);
            }
            ASSERT_TRUE(sum.add(text)) << text;
            expected += parse(text);
        }
        EXPECT_EQ(sum.result(), expected)
            << "column " << column << ": " << sum.result().toString() << " vs " << expected.toString();
    }
}

TEST(DecimalSum, EdgesOfTheFastRoad)
{
    struct Case {
        std::vector<const char*> values;
        const char* expected;
    } cases[] = {
        { {}, "0" },
        { { "0.1", "0.2" }, "0.3" },
        { { "0.05", "-0.05" }, "0" },
        { { "-0.001" }, "-0.001" },
        { { "12.50", "7" }, "19.5" },
        { { "999999999999999999999999999999999999", "1" }, "1000000000000000000000000000000000000" },
        { { "99999999999999999999999999999999999999", "-99999999999999999999999999999999999999", "0.5" }, "0.5" },
        { { "5", "1.2345678901234567890123456789" }, "6.2345678901234567890123456789" },
    };
    for (const auto& c : cases) {
        DecimalSum sum;
        for (const char* value : c.values)
            ASSERT_TRUE(sum.add(value)) << value;
        EXPECT_EQ(sum.result().toString(), c.expected);
    }
    DecimalSum bad;
    EXPECT_FALSE(bad.add("twelve"));
}

TEST(DecimalSum, CompareOrdersByValue)
{
    using data::detail::compareDecimalText;
    EXPECT_EQ(compareDecimalText("7", "12.5"), -1);
    EXPECT_EQ(compareDecimalText("1.50", "1.5"), 0);
    EXPECT_EQ(compareDecimalText("-2", "-10"), 1);
    EXPECT_EQ(compareDecimalText("abc", "0"), -1);
}

} // namespace
