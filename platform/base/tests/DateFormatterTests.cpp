#include <string>

#include <gtest/gtest.h>

#include "platform/base/Calendar.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/testing/TestEnvironment.h"

namespace {

using base::Calendar;
using base::Date;
using base::DateFormatter;
using base::DateStyle;
using base::Locale;
using base::TimeZone;

// Expected texts are ICU's, read by a person: "\u202F" is a narrow no-break space.

const Date kEpoch(base::testing::kTestEpoch); // Thursday 15 January 2026, 12:00 UTC

DateFormatter formatter(const char* pattern, const char* locale = "en_US")
{
    DateFormatter result(pattern);
    result.setLocale(Locale(locale));
    return result;
}

TEST(DateFormatter, WritesFixedPatterns)
{
    struct Case {
        const char *pattern, *locale, *expected;
    };
    const Case cases[] = {
        { "dd/MM/yyyy", "en_US", "15/01/2026" },
        { "dd-MMM-yyyy", "en_US", "15-Jan-2026" },
        { "d-MMM-yyyy, EEEE", "en_US", "15-Jan-2026, Thursday" },
        { "MMMM - yyyy", "en_US", "January - 2026" },
        { "h:mm a", "en_US", "12:00 PM" },
        { "hh:mm", "en_US", "12:00" },
        { "dd-MMM-yyyy HH:mm", "en_US", "15-Jan-2026 12:00" },
        { "yyyy-MM-dd HH:mm:ss.SSS", "en_US", "2026-01-15 12:00:00.000" },
        { "MMM yyyy", "en_US", "Jan 2026" },
        { "dd/MMM/yyyy", "en_US", "15/Jan/2026" },
        { "d-MMM-yyyy, EEEE", "de_DE", "15-Jan.-2026, Donnerstag" },
        { "MMMM - yyyy", "fr_FR", "janvier - 2026" },
        { "dd-MMM-yyyy", "ja_JP", "15-1月-2026" },
        { "h:mm a", "ja_JP", "12:00 午後" },
        // A locale whose own calendar is not the Gregorian one still counts Gregorian years.
        { "yyyy", "th_TH", "2026" },
        // A locale ICU does not know writes like the root locale.
        { "dd-MMM-yyyy", "xx_YY", "15-Jan-2026" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatter(c.pattern, c.locale).stringFromDate(kEpoch), c.expected) << c.pattern << " " << c.locale;

    auto thirteenThirty = formatter("h:mm a");
    EXPECT_EQ(thirteenThirty.stringFromDate(kEpoch.dateByAddingTimeInterval(5400 + 3600)), "2:30 PM");
}

TEST(DateFormatter, WeekYearDiffersFromCalendarYearAroundNewYear)
{
    // In en_US the first week of a year is the Sunday-to-Saturday week that holds 1 January; in
    // de_DE it is the Monday-to-Sunday week that holds the year's first Thursday.
    Calendar utc(TimeZone::utc());
    struct Case {
        Date date;
        const char *english, *german;
    };
    const Case cases[] = {
        { utc.date(2025, 12, 20), "2025 2025", "2025 2025" },
        { utc.date(2025, 12, 27), "2025 2025", "2025 2025" }, // Saturday before the week of 1 January
        { utc.date(2025, 12, 28), "2026 2025", "2025 2025" }, // Sunday that starts it in en_US
        { utc.date(2025, 12, 31), "2026 2025", "2026 2025" }, { utc.date(2026, 1, 1), "2026 2026", "2026 2026" },
        { utc.date(2021, 1, 2), "2021 2021", "2020 2021" }, // a Saturday: ISO week 53 of 2020
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatter("YYYY yyyy").stringFromDate(c.date), c.english)
            << formatter("dd/MM/yyyy").stringFromDate(c.date);
        EXPECT_EQ(formatter("YYYY yyyy", "de_DE").stringFromDate(c.date), c.german)
            << formatter("dd/MM/yyyy").stringFromDate(c.date);
    }
}

TEST(DateFormatter, WritesTheLocaleStylesUntilAPatternIsSet)
{
    struct Case {
        DateStyle date, time;
        const char *locale, *expected;
    };
    const Case cases[] = {
        { DateStyle::Medium, DateStyle::None, "en_US", "Jan 15, 2026" },
        { DateStyle::Short, DateStyle::None, "en_US", "1/15/26" },
        { DateStyle::Long, DateStyle::None, "en_US", "January 15, 2026" },
        { DateStyle::Full, DateStyle::None, "en_US", "Thursday, January 15, 2026" },
        { DateStyle::None, DateStyle::Short, "en_US", "12:00\u202FPM" },
        { DateStyle::Medium, DateStyle::Short, "en_US", "Jan 15, 2026, 12:00\u202FPM" },
        { DateStyle::Medium, DateStyle::None, "de_DE", "15.01.2026" },
        { DateStyle::Medium, DateStyle::None, "fr_FR", "15 janv. 2026" },
        { DateStyle::Medium, DateStyle::None, "ja_JP", "2026/01/15" },
        { DateStyle::None, DateStyle::None, "en_US", "" },
    };
    for (const auto& c : cases) {
        DateFormatter styled;
        styled.setLocale(Locale(c.locale));
        styled.setDateStyle(c.date);
        styled.setTimeStyle(c.time);
        EXPECT_EQ(styled.stringFromDate(kEpoch), c.expected) << c.locale << " " << int(c.date) << int(c.time);
    }

    DateFormatter both;
    both.setLocale(Locale("en_US"));
    both.setDateStyle(DateStyle::Medium);
    both.setDateFormat("dd-MMM-yyyy"); // the pattern wins
    EXPECT_EQ(both.stringFromDate(kEpoch), "15-Jan-2026");
    both.setDateStyle(DateStyle::Long); // and a style set later drops it
    EXPECT_EQ(both.dateFormat(), "");
    EXPECT_EQ(both.stringFromDate(kEpoch), "January 15, 2026");
}

TEST(DateFormatter, FollowsItsTimeZoneAndTheDeviceDefaults)
{
    auto newYork = formatter("dd/MM/yyyy HH:mm");
    newYork.setTimeZone(*TimeZone::fromIdentifier("America/New_York"));
    EXPECT_EQ(newYork.stringFromDate(kEpoch), "15/01/2026 07:00");
    EXPECT_EQ(newYork.stringFromDate(Calendar(TimeZone::utc()).date(2026, 7, 1, 3)), "30/06/2026 23:00");

    // A new formatter takes the device's zone and the current locale as they are then.
    base::testing::setTimeZone("Asia/Tokyo");
    Locale::setCurrent(Locale("de_DE"));
    DateFormatter deviceDefaults("d. MMMM, HH:mm");
    EXPECT_EQ(deviceDefaults.stringFromDate(kEpoch), "15. Januar, 21:00");
    EXPECT_EQ(deviceDefaults.timeZone().identifier(), "Asia/Tokyo");
    Locale::setCurrent(Locale("en_US"));
    EXPECT_EQ(deviceDefaults.stringFromDate(kEpoch), "15. Januar, 21:00"); // keeps what it was made with
}

TEST(DateFormatter, ReadsWholeTextsStrictly)
{
    Calendar utc(TimeZone::utc());
    struct Case {
        const char *pattern, *text;
        Date expected;
    };
    const Case cases[] = {
        { "dd/MM/yyyy", "15/01/2026", utc.date(2026, 1, 15) }, { "dd/MM/yyyy", "29/02/2024", utc.date(2024, 2, 29) },
        { "dd-MMM-yyyy HH:mm", "15-Jan-2026 12:00", kEpoch },
        { "d-MMM-yyyy, EEEE", "15-Jan-2026, Thursday", utc.date(2026, 1, 15) },
        { "h:mm a", "2:30 PM", utc.date(1970, 1, 1, 14, 30) }, // missing fields from 1 January 1970
    };
    for (const auto& c : cases) {
        auto date = formatter(c.pattern).dateFromString(c.text);
        ASSERT_TRUE(date) << c.text;
        EXPECT_EQ(*date, c.expected) << c.text;
    }

    const char* mustFail[] = { "", "hello", "31/02/2026", "29/02/2025", "15/13/2026", "15/01/2026x", "15-01-2026" };
    for (const char* text : mustFail)
        EXPECT_FALSE(formatter("dd/MM/yyyy").dateFromString(text)) << "'" << text << "'";

    DateFormatter medium;
    medium.setLocale(Locale("en_US"));
    medium.setDateStyle(DateStyle::Medium);
    EXPECT_EQ(medium.dateFromString("Jan 15, 2026"), utc.date(2026, 1, 15));
    EXPECT_FALSE(medium.dateFromString("15/01/2026"));
    EXPECT_FALSE(DateFormatter().dateFromString("15/01/2026")); // no pattern, no style

    // A text is read in the formatter's zone.
    auto newYork = formatter("dd/MM/yyyy HH:mm");
    newYork.setTimeZone(*TimeZone::fromIdentifier("America/New_York"));
    EXPECT_EQ(newYork.dateFromString("15/01/2026 07:00"), kEpoch);
    EXPECT_EQ(newYork.dateFromString(newYork.stringFromDate(kEpoch)), kEpoch);
}

} // namespace
