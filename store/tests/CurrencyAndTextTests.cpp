#include <optional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "store/StringUtils.h"
#include "store/VXCurrencyList.h"

namespace {

TEST(VXCurrencyList, TableHasUSDollarFirstThenNamesInByteOrder)
{
    const auto& table = VXCurrencyList::sharedManager().currencyArr_();
    ASSERT_EQ(table.size(), 109u);
    EXPECT_EQ(table.front(), (CurrencyRecord { "US Dollar", "$", "USD", "en_US" }));
    for (std::size_t i = 2; i < table.size(); ++i)
        EXPECT_LT(table[i - 1].CurrencyName, table[i].CurrencyName) << "row " << i;
    // Spot checks of the byte order: capitals before lower case, and the row after "Bulgarian Lev".
    auto position = [&](std::string_view name) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (table[i].CurrencyName == name)
                return i;
        }
        return table.size();
    };
    EXPECT_LT(position("CFP Franc"), position("Cambodian Riel"));
    EXPECT_EQ(position("Burmese Kyat"), position("Bulgarian Lev") + 1);
    EXPECT_EQ(table.back().CurrencyName, "Zulu (South Africa)");
    EXPECT_EQ(&VXCurrencyList::sharedManager(), &VXCurrencyList::sharedManager());
}

TEST(VXCurrencyList, LookupByCodeIsExactAndTakesTheFirstRecord)
{
    struct Case {
        const char* code;
        const char* name; // nullptr: nothing found
        const char* symbol;
        const char* locale;
    };
    const Case cases[] = {
        { "USD", "US Dollar", "$", "en_US" },
        { "usd", nullptr, nullptr, nullptr }, // letter case counts
        { "", nullptr, nullptr, nullptr },
        { "XYZ", nullptr, nullptr, nullptr },
        { "XAF", "French (Central African Republic)", "XAF", "fr_CF" }, // three XAF rows
        { "ZAR", "Afrikaans (South Africa)", "ZAR", "af_ZA" }, // not "South African Rand"
        { "R", "Zulu (South Africa)", "R", "zu_ZA" },
        { "CNY", "Chinese Yuan Renminbi", "CN\u3350", "zh_CN" },
        { "IRR", "Iranian Rial", "\uFDFC", "en_IR" },
        { "ARS", "Argentine Peso", "AR$", "es_ar" }, // locale ids pass through unchanged
        { "GHS", "Ghanaian Cedi", "GH\u20B5", "ak-GH" },
        { "ISK", "Icelandic Kr\u00F3na", "Ikr", "is_IS" },
    };
    for (const auto& c : cases) {
        auto record = VXCurrencyList::sharedManager().getCurrencyRecForCode(c.code);
        if (!c.name) {
            EXPECT_FALSE(record) << c.code;
            continue;
        }
        ASSERT_TRUE(record) << c.code;
        EXPECT_EQ(record->CurrencyName, c.name) << c.code;
        EXPECT_EQ(record->CurrencySymbol, c.symbol) << c.code;
        EXPECT_EQ(record->LocaleId, c.locale) << c.code;
    }
}

// A list of currencies shows the account's currency on the row of the first record with its exact
// code, in that list: a search shows only a part of the table, in which the row is another.
TEST(VXCurrencyList, RowForCodeIsThePlaceInTheListGiven)
{
    const std::vector<CurrencyRecord> shown = {
        { "French (Central African Republic)", "XAF", "XAF", "fr_CF" },
        { "Euro", "\u20AC", "EUR", "de_DE" },
        { "French (Cameroon)", "XAF", "XAF", "fr_CM" },
    };
    struct Case {
        std::string_view code;
        std::optional<std::size_t> row;
    };
    const Case cases[]
        = { { "EUR", 1 }, { "XAF", 0 }, { "eur", std::nullopt }, { "", std::nullopt }, { "USD", std::nullopt } };
    for (const auto& c : cases)
        EXPECT_EQ(VXCurrencyList::rowForCode(shown, c.code), c.row) << c.code;
    EXPECT_EQ(VXCurrencyList::rowForCode({}, "EUR"), std::nullopt);
    const auto& table = VXCurrencyList::sharedManager().currencyArr_();
    auto euro = VXCurrencyList::rowForCode(table, "EUR");
    ASSERT_TRUE(euro);
    EXPECT_EQ(table[*euro].CurrencyName, "Euro");
}

TEST(StringUtils, TrimStringRemovesOuterSpaceAndFlattensInnerBreaks)
{
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        { "  Rent\nMarch\n", "Rent March" }, { "a\r\nb", "a  b" }, // each break character gives one blank
        { "\t \n", "" }, { "", "" }, { "\u00A0Caf\u00E9\u2028bar\u3000", "Caf\u00E9 bar" },
        { "one  two", "one  two" }, // inner blanks stay
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::trimString(c.input), c.expected) << c.input;
}

TEST(StringUtils, SpecialCharactersAreTheThirtyTwoAsciiPunctuationMarks)
{
    const std::string special = "`~!@#$%^&*()_-+=[]{}\\|:\";',./<>?";
    for (char c : special) {
        std::string name = std::string("Food") + c;
        EXPECT_TRUE(StringUtils::isCotainSpecialChar(name)) << name;
    }
    for (const char* name : { "Food 2", "Caf\u00E9", "\u65E5\u672C", "", "Mobile Bill" })
        EXPECT_FALSE(StringUtils::isCotainSpecialChar(name)) << name;

    EXPECT_EQ(StringUtils::removeSpecialChar("Tom's-caf\u00E9."), "Tom s caf\u00E9 ");
    EXPECT_EQ(StringUtils::removeSpecialChar(special), std::string(32, ' '));
}

TEST(StringUtils, ReplaceAndCurrencyPrefix)
{
    EXPECT_EQ(StringUtils::replace("a-b-c", "-", "+-"), "a+-b+-c");
    EXPECT_EQ(StringUtils::replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(StringUtils::replace("abc", "", "x"), "abc");

    struct Case {
        const char* current;
        std::size_t location, length;
        const char* replacement;
        bool expected;
    };
    const Case cases[] = {
        { "$12", 3, 0, "5", true }, { "$12", 0, 1, "", false }, // deleting the symbol is refused
        { "$12", 0, 0, "-", true }, // a minus before the symbol is allowed
        { "-$12", 0, 1, "", true }, { "$12", 0, 1, "-", false }, // a minus without the symbol is not enough
        { "$12", 9, 0, "5", false }, // range outside the text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::keepCurrencySymPrefixed(c.current, c.location, c.length, c.replacement, "$"), c.expected)
            << c.current << " @" << c.location << "+" << c.length << " '" << c.replacement << "'";
    }
}

TEST(StringUtils, EmailAddressesMatchTheWholePattern)
{
    struct Case {
        const char* address;
        bool valid;
    };
    const Case cases[] = {
        { "ann@example.co", true },
        { "ann.b+x@mail.example.org", true },
        { "ann@example.c", false }, // one-letter last label
        { "ann@example.c0", false }, // digits in the last label
        { "@example.com", false }, // nothing before the at sign
        { "ann@example", false },
        { "ann@example.com ", false }, // the whole text must match
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::validateEmailWithString(c.address), c.valid) << c.address;
}

} // namespace
