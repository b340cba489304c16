#include <array>
#include <random>

#include "RecurringTestSupport.h"
#include "recurring/AccountTransferControl.h"
#include "recurring/AutoTransactionController.h"
#include "recurring/RecurringExpenseControl.h"
#include "recurring/RecurringSeries.h"
#include "store/IncomeControl.h"
#include "store/tests/RepeatTypeText.h"

namespace {

using recurringtest::at;
using recurringtest::dec;
using recurringtest::joined;
using recurringtest::RecurringTest;
using recurringtest::text;

constexpr const char* kZones[] = { "UTC", "Europe/Berlin", "America/New_York" };

// The first occurrences after the anchor, as text in the process zone.
std::string firstOccurrences(const RecurringSeries& series, int count)
{
    std::vector<base::Date> dates;
    for (int index = 1; index <= count; ++index)
        dates.push_back(series.occurrence(index));
    return joined(dates);
}

// Each occurrence comes from the series' anchor, so a clamped day or a skipped wall-clock time
// moves that one occurrence only (stepping from the previous occurrence used to keep the 28th
// for good after February, and 03:30 for good after a spring-forward day).
TEST(RecurringSeries, OccurrencesFromTheAnchorInEachZone)
{
    struct Case {
        const char* zone; // nullptr: the same in every zone of kZones
        const char* type;
        int year, month, day, hour, minute;
        const char* expected;
    };
    const Case cases[] = {
        { nullptr, "Monthly", 2026, 1, 31, 9, 0,
            "2026-02-28 09:00, 2026-03-31 09:00, 2026-04-30 09:00, 2026-05-31 09:00" },
        { nullptr, "Monthly", 2024, 1, 30, 9, 0,
            "2024-02-29 09:00, 2024-03-30 09:00, 2024-04-30 09:00, 2024-05-30 09:00" },
        { nullptr, "Quarterly", 2026, 11, 30, 9, 0,
            "2027-02-28 09:00, 2027-05-30 09:00, 2027-08-30 09:00, 2027-11-30 09:00" },
        { nullptr, "Yearly", 2028, 2, 29, 9, 0,
            "2029-02-28 09:00, 2030-02-28 09:00, 2031-02-28 09:00, 2032-02-29 09:00" },
        { nullptr, "Bi-Monthly", 2026, 1, 10, 9, 0,
            "2026-01-15 00:00, 2026-02-01 00:00, 2026-02-15 00:00, 2026-03-01 00:00" },
        { nullptr, "Bi-Monthly", 2026, 12, 15, 0, 0,
            "2027-01-01 00:00, 2027-01-15 00:00, 2027-02-01 00:00, 2027-02-15 00:00" },
        { nullptr, "Bi-Weekly", 2026, 3, 1, 9, 0,
            "2026-03-16 09:00, 2026-03-31 09:00, 2026-04-15 09:00, 2026-04-30 09:00" },
        { nullptr, "Fortnightly", 2026, 3, 1, 9, 0,
            "2026-03-15 09:00, 2026-03-29 09:00, 2026-04-12 09:00, 2026-04-26 09:00" },
        // Spring forward: New York skips 02:00-03:00 on 8 March 2026, Berlin on 29 March.
        { "America/New_York", "Daily", 2026, 3, 6, 2, 30,
            "2026-03-07 02:30, 2026-03-08 03:30, 2026-03-09 02:30, 2026-03-10 02:30" },
        { "Europe/Berlin", "Daily", 2026, 3, 27, 2, 30,
            "2026-03-28 02:30, 2026-03-29 03:30, 2026-03-30 02:30, 2026-03-31 02:30" },
        { "UTC", "Daily", 2026, 3, 6, 2, 30, "2026-03-07 02:30, 2026-03-08 02:30, 2026-03-09 02:30, 2026-03-10 02:30" },
        { "America/New_York", "Weekly", 2026, 2, 22, 2, 30,
            "2026-03-01 02:30, 2026-03-08 03:30, 2026-03-15 02:30, 2026-03-22 02:30" },
        { "Europe/Berlin", "Monthly", 2026, 1, 29, 2, 30,
            "2026-02-28 02:30, 2026-03-29 03:30, 2026-04-29 02:30, 2026-05-29 02:30" },
        // Fall back: 01:30 occurs twice in New York on 1 November 2026; the first one is meant.
        { "America/New_York", "Weekly", 2026, 10, 25, 1, 30,
            "2026-11-01 01:30, 2026-11-08 01:30, 2026-11-15 01:30, 2026-11-22 01:30" },
    };
    for (const char* zone : kZones) {
        base::testing::setTimeZone(zone);
        for (const auto& c : cases) {
            if (c.zone && std::string_view(c.zone) != zone)
                continue;
            auto anchor = at(c.year, c.month, c.day, c.hour, c.minute);
            auto series = RecurringSeries::make(anchor, storetest::repeatType(c.type));
            ASSERT_TRUE(series) << c.type;
            EXPECT_EQ(series->occurrence(0), anchor);
            EXPECT_EQ(firstOccurrences(*series, 4), c.expected) << c.type << " from " << text(anchor) << " in " << zone;
        }
    }
    // The first of the two 01:30s is the one in daylight time.
    base::testing::setTimeZone("America/New_York");
    auto fallBack = RecurringSeries::make(at(2026, 10, 25, 1, 30), RepeatType::Weekly)->occurrence(1);
    EXPECT_EQ(fallBack.timeIntervalSince1970(), 1793511000.0); // 2026-11-01 05:30 UTC
}

// firstAfter against the obvious walk from the anchor, over many dates around the clock changes.
TEST(RecurringSeries, FirstAfterMatchesAWalkFromTheAnchor)
{
    const char* types[]
        = { "Daily", "Weekly", "Bi-Weekly", "Fortnightly", "Monthly", "Quarterly", "Bi-Monthly", "Yearly" };
    std::mt19937 random(20260308);
    for (const char* zone : kZones) {
        base::testing::setTimeZone(zone);
        for (const char* type : types) {
            for (int round = 0; round < 6; ++round) {
                auto anchor = at(2025, 1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 31),
                    static_cast<int>(random() % 24), static_cast<int>(random() % 60));
                auto series = RecurringSeries::make(anchor, storetest::repeatType(type)).value();
                for (int probe = 0; probe < 12; ++probe) {
                    // From a day before the anchor to about three years after it.
                    auto date
                        = anchor.dateByAddingTimeInterval(-86400.0 + static_cast<double>(random() % (3 * 366 * 86400)));
                    int index = 0;
                    while (!(series.occurrence(index) > date))
                        ++index;
                    auto found = series.firstAfter(date);
                    EXPECT_EQ(found.index, index) << type << " from " << text(anchor) << " after " << text(date);
                    EXPECT_EQ(found.date, series.occurrence(index)) << type;
                }
            }
        }
    }
}

TEST(RecurringSeries, NoneAndUnknownTypesHaveNoSeries)
{
    // A stored text that is no repeat type reads as no repetition.
    for (const char* type : { "None", "", "daily", "Every day" }) {
        const auto stored = RepeatType::fromText(type).value_or(RepeatType::None);
        EXPECT_FALSE(RecurringSeries::make(at(2026, 3, 1, 9), stored)) << type;
    }
}

class SeriesBooking : public RecurringTest {
protected:
    void SetUp() override
    {
        RecurringTest::SetUp();
        account = makeAccount("Cash", 1);
    }

    // A fresh pair of accounts for a case, the source funded well enough.
    void freshAccounts(int round)
    {
        account = makeAccount("Cash " + std::to_string(round));
        savings = makeAccount("Savings " + std::to_string(round));
        IncomeControl().addNewIncomeWithAmount(dec("100000"), "Salary", at(2025, 1, 1), "None", "", nullptr, savings);
        ASSERT_TRUE(context->save().isOk());
    }

    std::shared_ptr<AccountRecord> account;
    std::shared_ptr<AccountRecord> savings;
};

// What the generators book, in each zone: each series from its anchor, and nothing after the
// end date's day while that day's own occurrence is booked (a series ending 30 September used to
// book 1 October 00:00, one ending 14 March used to book 15 March 00:00).
TEST_F(SeriesBooking, BookedOccurrencesFollowTheSeriesAndStopWithTheEndDay)
{
    struct Case {
        const char* name;
        const char* type;
        int start[5]; // year, month, day, hour, minute
        std::optional<std::array<int, 3>> end; // year, month, day; at 00:00
        int now[3]; // the pass runs at noon of this day
        const char* expected; // the booked dates after the start
    };
    const Case cases[] = {
        { "month ends from 31 January", "Monthly", { 2026, 1, 31, 9, 0 }, std::nullopt, { 2026, 5, 1 },
            "2026-02-28 09:00, 2026-03-31 09:00, 2026-04-30 09:00, 2026-05-31 09:00, 2026-06-30 09:00, "
            "2026-07-31 09:00, 2026-08-31 09:00, 2026-09-30 09:00, 2026-10-31 09:00, 2026-11-30 09:00, "
            "2026-12-31 09:00" },
        { "Bi-Monthly ending 30 September", "Bi-Monthly", { 2026, 8, 20, 0, 0 }, std::array { 2026, 9, 30 },
            { 2026, 12, 1 }, "2026-09-01 00:00, 2026-09-15 00:00" },
        { "Bi-Monthly ending 14 March", "Bi-Monthly", { 2026, 2, 10, 0, 0 }, std::array { 2026, 3, 14 },
            { 2026, 2, 11 }, "2026-02-15 00:00, 2026-03-01 00:00" },
        { "daily at midnight ending 14 March", "Daily", { 2026, 3, 11, 0, 0 }, std::array { 2026, 3, 14 },
            { 2026, 3, 20 }, "2026-03-12 00:00, 2026-03-13 00:00, 2026-03-14 00:00" },
        { "the end day's evening is booked", "Daily", { 2026, 3, 12, 20, 0 }, std::array { 2026, 3, 14 },
            { 2026, 3, 20 }, "2026-03-13 20:00, 2026-03-14 20:00" },
        { "weekly ending on an occurrence's day", "Weekly", { 2026, 2, 28, 23, 30 }, std::array { 2026, 3, 14 },
            { 2026, 3, 1 }, "2026-03-07 23:30, 2026-03-14 23:30" },
    };
    int round = 0;
    for (const char* zone : kZones) {
        base::testing::setTimeZone(zone);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + zone);
            freshAccounts(++round);
            base::Clock::set(at(c.now[0], c.now[1], c.now[2], 12));
            std::optional<base::Date> end;
            if (c.end)
                end = at((*c.end)[0], (*c.end)[1], (*c.end)[2]);
            auto start = at(c.start[0], c.start[1], c.start[2], c.start[3], c.start[4]);
            auto recurring = makeTemplate(account, "Expense", c.type, start, end);
            ASSERT_EQ(
                RecurringTransactionsControl().updateRecurringTransForAccount(account), RecurringPassResult::Done);
            EXPECT_EQ(joined(bookedDates(recurring)), c.expected);
            context->deleteObject(recurring);
            ASSERT_TRUE(context->save().isOk());

            // A transfer with the same series books the same dates once they are due.
            base::Clock::set(at(2027, 6, 1, 12));
            auto transfer = AccountTransferControl().addNewRecurringAccTransferFromAccount(
                savings, account, dec("1"), start, storetest::repeatType(c.type), end, "None", "", false, start);
            ASSERT_TRUE(context->save().isOk());
            ASSERT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::Done);
            if (c.end) {
                EXPECT_EQ(joined(rowDates(account, "Income")), c.expected);
            }
            AccountTransferControl().deleteRecurringAccountTransfer(transfer);
            ASSERT_TRUE(context->save().isOk());
        }
    }
}

// A daily series at 02:30 in New York across the spring-forward day moves on that day only.
TEST_F(SeriesBooking, DailySeriesThroughTheGapMovesOnlyOnTheGapDay)
{
    base::testing::setTimeZone("America/New_York");
    base::Clock::set(at(2026, 3, 12, 12));
    auto recurring = makeTemplate(account, "Expense", "Daily", at(2026, 3, 6, 2, 30), at(2026, 3, 11));
    ASSERT_EQ(RecurringTransactionsControl().updateRecurringTransForAccount(account), RecurringPassResult::Done);
    EXPECT_EQ(joined(bookedDates(recurring)),
        "2026-03-07 02:30, 2026-03-08 03:30, 2026-03-09 02:30, 2026-03-10 02:30, 2026-03-11 02:30");
}

// A series booked before by stepping from each previous occurrence carries on from the day it
// reached without booking that month twice.
TEST_F(SeriesBooking, PassAfterAnEarlierBookingContinuesTheSeries)
{
    base::Clock::set(at(2026, 1, 15, 12));
    auto recurring = makeTemplate(account, "Expense", "Monthly", at(2026, 1, 31, 9));
    ASSERT_EQ(
        RecurringExpenseControl().updateRecurringExpense({ recurring }, at(2026, 3, 1)), RecurringPassResult::Done);
    EXPECT_EQ(joined(bookedDates(recurring)), "2026-02-28 09:00");
    ASSERT_EQ(
        RecurringExpenseControl().updateRecurringExpense({ recurring }, at(2026, 5, 1)), RecurringPassResult::Done);
    EXPECT_EQ(joined(bookedDates(recurring)), "2026-02-28 09:00, 2026-03-31 09:00, 2026-04-30 09:00");
}

} // namespace
