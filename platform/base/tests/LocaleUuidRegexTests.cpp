#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Locale.h"
#include "platform/base/Regex.h"
#include "platform/base/UUID.h"

namespace {

using base::Locale;
using base::Regex;
using base::RegexOptions;
using base::UUID;

TEST(Locale, KnowsTheCurrencyAndNamesOfALocale)
{
    struct Case {
        const char* identifier;
        std::optional<std::string> currency;
        const char *language, *country;
    };
    const Case cases[] = {
        { "en_US", "USD", "en", "US" },
        { "de_DE", "EUR", "de", "DE" },
        { "ja_JP", "JPY", "ja", "JP" },
        { "hi_IN", "INR", "hi", "IN" },
        { "km_KH", "KHR", "km", "KH" },
        { "ar_SA", "SAR", "ar", "SA" },
        { "en", std::nullopt, "en", "" }, // a language alone has no currency
        { "", std::nullopt, "", "" },
    };
    for (const auto& c : cases) {
        Locale locale(c.identifier);
        EXPECT_EQ(locale.currencyCode(), c.currency) << c.identifier;
        EXPECT_EQ(locale.languageCode(), c.language) << c.identifier;
        EXPECT_EQ(locale.countryCode(), c.country) << c.identifier;
    }

    Locale english("en_US");
    EXPECT_EQ(english.displayNameForIdentifier("de_DE"), "German (Germany)");
    EXPECT_EQ(english.displayNameForCurrencyCode("EUR"), "Euro");
    EXPECT_EQ(english.displayNameForCurrencyCode("QQQ"), "QQQ");
    EXPECT_EQ(english.displayNameForCurrencyCode("toolong"), "toolong");
    EXPECT_EQ(Locale("de_DE").displayNameForIdentifier("en_US"), "Englisch (Vereinigte Staaten)");
    EXPECT_EQ(Locale("de_DE").displayNameForCurrencyCode("USD"), "US-Dollar");
    EXPECT_EQ(english.displayNameForCountryCode("DE"), "Germany");
    EXPECT_EQ(Locale("de_DE").displayNameForCountryCode("US"), "Vereinigte Staaten");
    EXPECT_EQ(english.displayNameForCountryCode("QQ"), "") << "no name: empty, not the code";
    EXPECT_EQ(english.displayNameForCountryCode(""), "");
}

TEST(Locale, CurrentLocaleIsSettable)
{
    Locale::setCurrent(Locale("fr_FR"));
    EXPECT_EQ(Locale::current().identifier(), "fr_FR");
    Locale::setCurrent(Locale("km_KH"));
    EXPECT_EQ(Locale::current(), Locale("km_KH"));
}

TEST(UUID, RandomIdentifiersAreUpperCaseVersion4AndDistinct)
{
    const Regex form = *Regex::fromPattern("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    // Enough to run through the per-thread supply of random bytes several times, on two threads.
    constexpr int kCount = 2000;
    std::set<std::string> seen;
    std::vector<std::string> other;
    std::thread second([&other] {
        for (int i = 0; i < kCount; ++i)
            other.push_back(UUID::random().toString());
    });
    for (int i = 0; i < kCount; ++i) {
        auto text = UUID::random().toString();
        EXPECT_TRUE(form.matches(text)) << text;
        seen.insert(text);
    }
    second.join();
    for (const auto& text : other) {
        EXPECT_TRUE(form.matches(text)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), std::size_t(2 * kCount));
    EXPECT_EQ(UUID().toString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(UUID().isNil());
    EXPECT_FALSE(UUID::random().isNil());
}

TEST(UUID, ReadsItsTextFormBackInEitherCase)
{
    auto original = UUID::random();
    EXPECT_EQ(UUID::fromString(original.toString()), original);

    auto lower = UUID::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->toString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(lower->bytes()[0], 0xE6);
    EXPECT_EQ(lower->bytes()[15], 0x5F);

    const char* mustFail[] = {
        "",
        "E621E1F8-C36C-495A-93FC-0C247A3E6E5", // one digit short
        "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0", // one too many
        "E621E1F8-C36C-495A-93FC-0C247A3E6E5FX",
        "E621E1F8C36C-495A-93FC-0C247A3E6E5F0", // a hyphen missing
        "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
        "{E621E1F8-C36C-495A-93FC-0C247A3E6E}",
    };
    for (const char* text : mustFail)
        EXPECT_FALSE(UUID::fromString(text)) << text;
}

TEST(Regex, MatchesWholeTextsOnly)
{
    struct Case {
        const char* pattern;
        RegexOptions options;
        const char* text;
        bool matches;
    };
    const Case cases[] = {
        { "[0-9]+", RegexOptions::None, "123", true },
        { "[0-9]+", RegexOptions::None, "123a", false }, // a match inside is not a whole match
        { "[0-9]+", RegexOptions::None, "", false },
        { "[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,}", RegexOptions::CaseInsensitive, "me@example.org", true },
        { "[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,}", RegexOptions::None, "me@example.org", false },
        { "\\p{L}+", RegexOptions::None, "Überweisung", true },
        { "caf.", RegexOptions::None, "café", true }, // one character, two bytes
        { "\\d{1,2}:\\d{2}", RegexOptions::None, "20:30", true },
    };
    for (const auto& c : cases) {
        auto regex = Regex::fromPattern(c.pattern, c.options);
        ASSERT_TRUE(regex) << c.pattern;
        EXPECT_EQ(regex->matches(c.text), c.matches) << c.pattern << " on " << c.text;
    }
    EXPECT_FALSE(Regex::fromPattern("("));
    EXPECT_FALSE(Regex::fromPattern("[a-"));
    EXPECT_FALSE(Regex::fromPattern("a{2,1}"));
}

TEST(Regex, FindsMatchesByByteOffsetWithTheirGroups)
{
    auto amount = *Regex::fromPattern("(\\d+)(?:\\.(\\d+))?");
    std::string text = "café 12€ and 7.50";

    auto first = amount.find(text);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->offset, 6u); // "café " is six bytes
    EXPECT_EQ(first->length, 2u);
    EXPECT_EQ(first->groups, (std::vector<std::string> { "12", "12", "" })); // the cents took no part

    auto second = amount.find(text, first->offset + first->length);
    ASSERT_TRUE(second);
    EXPECT_EQ(text.substr(second->offset, second->length), "7.50");
    EXPECT_EQ(second->groups, (std::vector<std::string> { "7.50", "7", "50" }));

    EXPECT_FALSE(amount.find(text, second->offset + second->length));
    EXPECT_FALSE(amount.find(text, text.size() + 1));
    EXPECT_FALSE(amount.find("no digits"));
}

} // namespace
