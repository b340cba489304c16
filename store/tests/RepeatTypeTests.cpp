#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Paths.h"
#include "platform/base/testing/TestEnvironment.h"

#include "store/RepeatType.h"
#include "store/RepetitionEnd.h"
#include "store/tests/RepeatTypeText.h"
#include "store/tests/StoreTestSupport.h"

namespace {

using storetest::at;

// "2026-03-02 09:00": a date as the process zone shows it.
std::string shownAt(base::Date date)
{
    return VXDateTimeUtils().logStringFromDate(date).substr(0, 16);
}

// The texts joined: "None, Daily, ...".
std::string joinedTexts(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const auto& text : texts)
        joined += (joined.empty() ? "" : ", ") + text;
    return joined;
}

// Points the localised texts at a table of the test's own, for as long as it lives.
class TranslationTable {
public:
    explicit TranslationTable(const std::string& table)
    {
        auto resources = base::Paths::home() / "translated";
        std::filesystem::create_directories(resources);
        std::ofstream(resources / "Localizable.json") << table;
        base::Paths::setEnvironment("TALLIBO_RESOURCES", resources);
    }
    ~TranslationTable() { base::Paths::setEnvironment("TALLIBO_RESOURCES", ""); }
};

TEST(RepeatType, StoredTextsInDisplayOrderReadBackAsTheirTypes)
{
    std::vector<std::string> texts;
    for (auto type : RepeatType::all()) {
        texts.emplace_back(type.text());
        EXPECT_EQ(RepeatType::fromText(type.text()), type) << type.text();
        EXPECT_EQ(RepeatType::fromEnglishText(type.text()), type) << type.text();
        EXPECT_EQ(type.repeats(), type != RepeatType::None) << type.text();
    }
    EXPECT_EQ(
        joinedTexts(texts), "None, Daily, Weekly, Bi-Weekly, Fortnightly, Monthly, Bi-Monthly, Quarterly, Yearly");
    EXPECT_EQ(joinedTexts(RepeatType::allTexts()), joinedTexts(texts));
    EXPECT_EQ(RepeatType(), RepeatType::None) << "a new entry repeats not";

    // Texts are matched exactly: none of these names a type.
    for (const char* other : { "", "none", "daily", "Bi-monthly", "BiMonthly", " Monthly", "Monthly ", "Every day" })
        EXPECT_FALSE(RepeatType::fromText(other)) << '"' << other << '"';
}

// A template stored by the app running in another language holds that language's text: the
// steps still read it, the calendar rule reads the English text only.
TEST(RepeatType, ATextInTheUsersLanguageIsStillRead)
{
    TranslationTable french(R"({"Weekly": "Hebdomadaire", "Bi-Monthly": "Bimensuel", "None": "Aucune"})");
    const std::pair<const char*, std::optional<RepeatType>> cases[] = {
        { "Hebdomadaire", RepeatType::Weekly }, { "Bimensuel", RepeatType::BiMonthly }, { "Aucune", RepeatType::None },
        { "Weekly", RepeatType::Weekly }, { "Mensuel", std::nullopt }, // not in the table
    };
    for (const auto& [stored, type] : cases) {
        EXPECT_EQ(RepeatType::fromText(stored), type) << stored;
        EXPECT_EQ(RepeatType::fromEnglishText(stored).has_value(), std::string(stored) == "Weekly") << stored;
    }
    EXPECT_EQ(shownAt(*RepeatType::fromText("Hebdomadaire")->next(at(2026, 3, 1, 9))), "2026-03-08 09:00");
}

// One step of each type, at the edges: month ends, leap years, the half-month step on and off
// its cycle, the 1st and the 15th, the end of a year.
TEST(RepeatType, OneStepOfEachType)
{
    struct Case {
        const char* type;
        base::Date from;
        const char* expected;
    };
    const Case cases[] = {
        { "Daily", at(2026, 3, 1, 9), "2026-03-02 09:00" },
        { "Daily", at(2026, 2, 28, 23, 59), "2026-03-01 23:59" },
        { "Daily", at(2028, 2, 28, 9), "2028-02-29 09:00" },
        { "Weekly", at(2026, 12, 29, 9), "2027-01-05 09:00" },
        { "Bi-Weekly", at(2026, 3, 1, 9), "2026-03-16 09:00" }, // 15 days, not 14
        { "Fortnightly", at(2026, 3, 1, 9), "2026-03-15 09:00" },
        { "Monthly", at(2026, 1, 31, 9), "2026-02-28 09:00" },
        { "Monthly", at(2028, 1, 31, 9), "2028-02-29 09:00" },
        { "Monthly", at(2026, 3, 31, 9), "2026-04-30 09:00" },
        { "Monthly", at(2026, 12, 31, 9), "2027-01-31 09:00" },
        { "Quarterly", at(2026, 11, 30, 9), "2027-02-28 09:00" },
        { "Quarterly", at(2027, 11, 30, 9), "2028-02-29 09:00" },
        { "Yearly", at(2028, 2, 29, 9), "2029-02-28 09:00" },
        { "Yearly", at(2100, 2, 28, 9), "2101-02-28 09:00" },
        // The half-month step drops the time: on its cycle (the 1st, the 15th) and off it.
        { "Bi-Monthly", at(2026, 5, 1, 9), "2026-05-15 00:00" },
        { "Bi-Monthly", at(2026, 5, 14, 18, 30), "2026-05-15 00:00" },
        { "Bi-Monthly", at(2026, 5, 15, 0), "2026-06-01 00:00" },
        { "Bi-Monthly", at(2026, 5, 31, 23), "2026-06-01 00:00" },
        { "Bi-Monthly", at(2026, 2, 16, 9), "2026-03-01 00:00" },
        { "Bi-Monthly", at(2028, 2, 29, 9), "2028-03-01 00:00" },
        { "Bi-Monthly", at(2026, 12, 31, 9), "2027-01-01 00:00" },
    };
    for (const auto& c : cases) {
        auto type = storetest::repeatType(c.type);
        auto next = type.next(c.from);
        ASSERT_TRUE(next) << c.type;
        EXPECT_EQ(shownAt(*next), c.expected) << c.type << " from " << shownAt(c.from);
        EXPECT_EQ(type.advanced(c.from, 1), *next) << c.type;
        EXPECT_EQ(type.advanced(c.from, 0), c.from) << c.type;
    }
    EXPECT_FALSE(RepeatType::None.next(at(2026, 3, 1, 9)));
    EXPECT_EQ(RepeatType::None.advanced(at(2026, 3, 1, 9), 3), at(2026, 3, 1, 9));
}

// Several steps at once are counted from the date given, so a clamped day stays in its month.
TEST(RepeatType, StepsAreCountedFromTheDateGiven)
{
    struct Case {
        const char* type;
        base::Date from;
        const char* expected; // steps 1 to 4
    };
    const Case cases[] = {
        { "Monthly", at(2026, 1, 31, 9), "2026-02-28 09:00, 2026-03-31 09:00, 2026-04-30 09:00, 2026-05-31 09:00" },
        { "Quarterly", at(2027, 8, 31, 9), "2027-11-30 09:00, 2028-02-29 09:00, 2028-05-31 09:00, 2028-08-31 09:00" },
        { "Yearly", at(2028, 2, 29, 9), "2029-02-28 09:00, 2030-02-28 09:00, 2031-02-28 09:00, 2032-02-29 09:00" },
        { "Bi-Monthly", at(2026, 12, 10, 9), "2026-12-15 00:00, 2027-01-01 00:00, 2027-01-15 00:00, 2027-02-01 00:00" },
        { "Bi-Monthly", at(2026, 12, 15, 9), "2027-01-01 00:00, 2027-01-15 00:00, 2027-02-01 00:00, 2027-02-15 00:00" },
        { "Fortnightly", at(2026, 2, 15, 9), "2026-03-01 09:00, 2026-03-15 09:00, 2026-03-29 09:00, 2026-04-12 09:00" },
    };
    for (const auto& c : cases) {
        auto type = storetest::repeatType(c.type);
        std::vector<std::string> steps;
        for (int count = 1; count <= 4; ++count)
            steps.push_back(shownAt(type.advanced(c.from, count)));
        EXPECT_EQ(joinedTexts(steps), c.expected) << c.type << " from " << shownAt(c.from);
    }
}

// Only a half-monthly repetition started on a day other than the 1st or the 15th is off its
// cycle (its start books no row); the time of day plays no part.
TEST(RepeatType, OnlyABiMonthlyStartOffTheFirstAndTheFifteenthIsOffCycle)
{
    struct Case {
        const char* type;
        base::Date start;
        bool offCycle;
    };
    const Case cases[] = {
        { "Bi-Monthly", at(2026, 3, 1, 9), false },
        { "Bi-Monthly", at(2026, 3, 15, 23, 59), false },
        { "Bi-Monthly", at(2026, 3, 14), true },
        { "Bi-Monthly", at(2026, 3, 16), true },
        { "Bi-Monthly", at(2026, 3, 31), true },
        { "Bi-Monthly", at(2026, 2, 2), true },
        { "Monthly", at(2026, 3, 3), false },
        { "Weekly", at(2026, 3, 14), false },
        { "None", at(2026, 3, 14), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(storetest::repeatType(c.type).isOffCycle(c.start), c.offCycle) << c.type << " " << shownAt(c.start);
}

TEST(RepeatType, CalendarRuleOfEachType)
{
    using services::RecurrenceFrequency;
    struct Case {
        const char* type;
        RecurrenceFrequency frequency;
        int interval;
        std::vector<int> daysOfMonth;
    };
    const Case cases[] = {
        { "Daily", RecurrenceFrequency::Daily, 1, {} },
        { "Weekly", RecurrenceFrequency::Weekly, 1, {} },
        { "Bi-Weekly", RecurrenceFrequency::Daily, 15, {} },
        { "Fortnightly", RecurrenceFrequency::Daily, 14, {} },
        { "Monthly", RecurrenceFrequency::Monthly, 1, {} },
        { "Bi-Monthly", RecurrenceFrequency::Monthly, 1, { 1, 15 } },
        { "Quarterly", RecurrenceFrequency::Monthly, 3, {} },
        { "Yearly", RecurrenceFrequency::Yearly, 1, {} },
    };
    const auto until = at(2027, 1, 1);
    for (const auto& c : cases) {
        auto rule = storetest::repeatType(c.type).recurrenceRule(until);
        ASSERT_TRUE(rule) << c.type;
        EXPECT_EQ(rule->frequency, c.frequency) << c.type;
        EXPECT_EQ(rule->interval, c.interval) << c.type;
        EXPECT_EQ(rule->daysOfMonth, c.daysOfMonth) << c.type;
        EXPECT_EQ(rule->until, until) << c.type;
    }
    EXPECT_FALSE(RepeatType::None.recurrenceRule(until));
}

// The one check of a repetition's end: before the start is refused, the start itself is not.
TEST(RepetitionEnd, AnEndBeforeTheStartIsRefused)
{
    const auto start = at(2026, 3, 10, 9);
    struct Case {
        const char* name;
        std::optional<base::Date> end;
        bool beforeStart;
    };
    const Case cases[] = {
        { "the day before", at(2026, 3, 9, 9), true },
        { "the same day, earlier", at(2026, 3, 10, 8, 59), true },
        { "a second earlier", start.dateByAddingTimeInterval(-1), true },
        { "the start itself", start, false },
        { "the same day, later", at(2026, 3, 10, 18), false },
        { "the day after", at(2026, 3, 11), false },
        { "no end", std::nullopt, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RepetitionEnd::isBeforeStart(start, c.end), c.beforeStart) << c.name;
    EXPECT_EQ(RepetitionEnd::beforeStartMessage(), "Select an end date greater than start date");
}

} // namespace
