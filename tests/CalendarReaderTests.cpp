// The calendar file as other programs see it. Repeating transactions are saved through the app's
// own entry point, which writes their reminders to Calendar/Tallibo.ics; the recurring engine then
// books their occurrences. An independent reader (python3-icalendar with python3-dateutil, see
// ics_occurrences.py) expands the file, and both must give the same moments for every occurrence
// and every alarm: in UTC, east and west of it, across both clock changes of the year.
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/services/IcsEventStore.h"

#include "recurring/AutoTransactionController.h"
#include "store/IncomeExpDBInterface.h"
#include "store/ReminderOffsets.h"
#include "store/tests/RepeatTypeText.h"
#include "store/tests/StoreTestSupport.h"

namespace {

struct Day {
    int year, month, day;
};

struct Series {
    const char* name; // also the template's comment, which finds it again
    const char* recurringType;
    Day start;
    int hour, minute;
    std::optional<Day> end; // the last day of the series
    const char* reminder;
};

// Every repeat type, with and without an end. Starts and ends sit around the clock changes
// (Europe: 29 March and 25 October 2026; North America: 8 March and 1 November 2026), on month
// ends and on the 29th of February.
const Series kSeries[] = {
    { "daily", "Daily", { 2026, 3, 5 }, 8, 0, std::nullopt, "1 hour before" },
    { "daily, ending", "Daily", { 2026, 3, 25 }, 23, 30, Day { 2026, 4, 2 }, "15 minutes before" },
    { "weekly", "Weekly", { 2026, 1, 5 }, 8, 0, std::nullopt, "1 day before" },
    { "weekly, ending", "Weekly", { 2026, 10, 5 }, 7, 15, Day { 2026, 11, 9 }, "2 hours before" },
    { "bi-weekly", "Bi-Weekly", { 2026, 2, 1 }, 7, 30, std::nullopt, "1 hour before" },
    { "bi-weekly, ending", "Bi-Weekly", { 2026, 2, 1 }, 7, 30, Day { 2026, 10, 30 }, "1 hour before" },
    { "fortnightly", "Fortnightly", { 2026, 1, 10 }, 21, 0, std::nullopt, "4 hours before" },
    { "fortnightly, ending", "Fortnightly", { 2026, 1, 10 }, 21, 0, Day { 2026, 11, 7 }, "1 week before" },
    { "monthly from the 15th", "Monthly", { 2026, 1, 15 }, 9, 0, std::nullopt, "1 hour before" },
    { "monthly from the 15th, ending", "Monthly", { 2026, 1, 15 }, 9, 0, Day { 2026, 9, 15 }, "1 hour before" },
    { "monthly from the 31st", "Monthly", { 2026, 1, 31 }, 10, 0, std::nullopt, "1 day before" },
    { "monthly from the 31st, ending", "Monthly", { 2026, 1, 31 }, 10, 0, Day { 2026, 6, 30 }, "1 hour before" },
    { "quarterly", "Quarterly", { 2026, 1, 31 }, 12, 0, std::nullopt, "2 days before" },
    { "quarterly, ending", "Quarterly", { 2026, 1, 31 }, 12, 0, Day { 2026, 7, 31 }, "1 hour before" },
    { "bi-monthly", "Bi-Monthly", { 2026, 2, 1 }, 0, 0, std::nullopt, "1 hour before" },
    { "bi-monthly, ending on the 30th", "Bi-Monthly", { 2026, 2, 1 }, 0, 0, Day { 2026, 9, 30 }, "1 day before" },
    { "bi-monthly, ending on the 14th", "Bi-Monthly", { 2026, 1, 15 }, 0, 0, Day { 2026, 3, 14 }, "1 hour before" },
    // Bi-Monthly books its later occurrences at 00:00 on the 1st and the 15th whatever the start's
    // time, and a start on another day only anchors the series.
    { "bi-monthly from the 1st at 09:00", "Bi-Monthly", { 2026, 2, 1 }, 9, 0, std::nullopt, "1 hour before" },
    { "bi-monthly from the 10th at 14:30", "Bi-Monthly", { 2026, 2, 10 }, 14, 30, std::nullopt, "2 hours before" },
    { "bi-monthly from the 15th at 18:45, ending", "Bi-Monthly", { 2026, 3, 15 }, 18, 45, Day { 2026, 11, 1 },
        "1 day before" },
    { "bi-monthly from the 20th, ending", "Bi-Monthly", { 2026, 10, 20 }, 0, 0, Day { 2026, 12, 15 },
        "15 minutes before" },
    { "bi-monthly at 09:00, ending before its next", "Bi-Monthly", { 2026, 3, 1 }, 9, 0, Day { 2026, 3, 14 },
        "1 hour before" },
    { "bi-monthly from the 20th, ending before its first", "Bi-Monthly", { 2026, 4, 20 }, 10, 0, Day { 2026, 4, 30 },
        "1 hour before" },
    { "yearly from 29 February", "Yearly", { 2020, 2, 29 }, 9, 0, std::nullopt, "1 day before" },
    { "yearly from 29 February, ending", "Yearly", { 2020, 2, 29 }, 9, 0, Day { 2024, 2, 29 }, "1 hour before" },
};

// The moments (seconds since 1970) of one series, as one side sees them.
struct Moments {
    std::vector<long long> starts;
    std::vector<long long> alarms;
};

// What the independent reader makes of the calendar file, up to `horizon`.
nlohmann::json readCalendar(base::Date horizon)
{
    std::string command = "/usr/bin/python3 '" + (base::testing::sourceFolder() / "tests/ics_occurrences.py").string()
        + "' '" + services::IcsEventStore::calendarFile().string() + "' "
        + std::to_string(static_cast<long long>(horizon.timeIntervalSince1970()));
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return {};
    std::string output;
    std::array<char, 4096> buffer {};
    while (auto count = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        output.append(buffer.data(), count);
    return nlohmann::json::parse(output, nullptr, false);
}

class CalendarReaders : public storetest::StoreTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        base::testing::setTimeZone(GetParam());
        StoreTest::SetUp();
        // The real calendar file, with access granted, in place of the test's in-memory one.
        auto file = std::make_shared<services::IcsEventStore>();
        file->requestAccess({});
        base::Dispatch::main().runUntilIdle();
        services::EventStore::setShared(file);
        VlxEventKit::resetForTesting();
        account = makeAccount("Cash", 1);
        makeCategory("ExpenseCategory", "Rent");
    }

    base::Date local(Day day, int hour = 0, int minute = 0) const
    {
        return base::Calendar().date(day.year, day.month, day.day, hour, minute);
    }

    void save(const Series& series)
    {
        ExpenseData record;
        record.accounts_ = account;
        record.amount_ = storetest::dec("25");
        record.category_ = "Rent";
        record.date_ = local(series.start, series.hour, series.minute);
        record.lastRecurringDate_ = record.date_;
        record.notification_ = series.reminder;
        record.comments_ = series.name;
        record.recurringType_ = storetest::repeatType(series.recurringType);
        record.isRecurring_ = true;
        if (series.end)
            record.recurringUntil_ = local(*series.end);
        ASSERT_TRUE(IncomeExpDBInterface().saveExpense(record)) << series.name;
    }

    std::shared_ptr<data::Object> templateOf(const Series& series)
    {
        data::FetchRequest request { "RecurringTransactions" };
        request.setPredicate(data::Predicate::format("comments = %@", { std::string(series.name) }));
        base::Status error;
        auto found = context->executeFetchEx(request, error);
        return found.size() == 1 ? found.front() : nullptr;
    }

    // What the app books: the rows of the series with the alarm of its reminder.
    Moments booked(const Series& series, const std::shared_ptr<data::Object>& recurring)
    {
        data::FetchRequest request { "Expense" };
        request.setPredicate(data::Predicate::format("recurring = %@", { recurring }));
        request.setSortDescriptors({ { "date", true } });
        base::Status error;
        Moments moments;
        auto offset = static_cast<long long>(ReminderOffsets::durationForNotification(series.reminder));
        for (const auto& row : context->executeFetchEx(request, error)) {
            auto start = static_cast<long long>(row->date("date").timeIntervalSince1970());
            moments.starts.push_back(start);
            moments.alarms.push_back(start + offset);
        }
        return moments;
    }

    // "2026-03-29 08:00" in the test's zone, for messages.
    static std::string text(const std::vector<long long>& moments)
    {
        std::string result;
        base::Calendar calendar;
        for (auto moment : moments) {
            auto fields = calendar.components(base::Date(static_cast<double>(moment)));
            char line[32];
            std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d", fields.year, fields.month, fields.day,
                fields.hour, fields.minute);
            result += (result.empty() ? "" : ", ") + std::string(line);
        }
        return result;
    }

    std::shared_ptr<data::Object> account;
};

TEST_P(CalendarReaders, SeeEveryOccurrenceAndAlarmTheAppBooks)
{
    for (const auto& series : kSeries)
        save(series);
    // The engine books up to the end of the current year: a pass late in 2026 books the year.
    base::Clock::set(local({ 2026, 12, 20 }, 12));
    ASSERT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::Done);
    auto horizon
        = VXDateTimeUtils().getFinancialYearStartEndForDate(base::Clock::now(), ValidateWithCurrentDate::No).endDate;

    auto read = readCalendar(horizon);
    ASSERT_TRUE(read.is_object()) << "the reader could not expand the calendar file";
    const auto& calendar = read["events"];
    if (std::string(GetParam()) != "UTC") {
        EXPECT_EQ(read["zones"], nlohmann::json({ { GetParam(), nlohmann::json::array() } }))
            << "the zone's definition in the file differs from the zone database";
    }
    for (const auto& series : kSeries) {
        auto recurring = templateOf(series);
        ASSERT_TRUE(recurring) << series.name;
        auto app = booked(series, recurring);
        auto uid = recurring->text("notification");
        if (app.starts.empty()) {
            // Nothing to remind of: no event at all, not one at a moment the app never books.
            EXPECT_EQ(uid, "None") << series.name << ": an event for a series that books nothing";
            continue;
        }
        ASSERT_TRUE(calendar.contains(uid)) << series.name << ": no event " << uid;
        const auto& event = calendar[uid];
        EXPECT_FALSE(event["hasEnd"].get<bool>()) << series.name << ": an event without length has no DTEND";
        EXPECT_EQ(event["tzid"], std::string(GetParam()) == "UTC" ? "" : GetParam()) << series.name;

        Moments reader, readerByName;
        for (const auto& occurrence : event["occurrences"]) {
            reader.starts.push_back(occurrence["start"]);
            readerByName.starts.push_back(occurrence["startByName"]);
            for (const auto& alarm : occurrence["alarms"])
                reader.alarms.push_back(alarm);
        }
        EXPECT_EQ(reader.starts, app.starts)
            << series.name << "\n  reader: " << text(reader.starts) << "\n  app:    " << text(app.starts);
        EXPECT_EQ(readerByName.starts, reader.starts)
            << series.name << ": the zone in the file and the reader's own zone data disagree";
        EXPECT_EQ(reader.alarms, app.alarms)
            << series.name << "\n  reader: " << text(reader.alarms) << "\n  app:    " << text(app.alarms);
    }
}

// The definition the file carries for each zone gives the offsets of the zone database from 1970
// on: zones north and south of the equator, with half-hour offsets, and ones whose rules changed.
TEST(CalendarZones, DefinitionsMatchTheZoneDatabase)
{
    auto file = std::make_shared<services::IcsEventStore>();
    file->requestAccess({});
    base::Dispatch::main().runUntilIdle();
    const char* zones[] = { "Europe/Berlin", "America/New_York", "Australia/Sydney", "Asia/Kolkata",
        "America/Sao_Paulo", "Europe/Moscow", "Asia/Tokyo", "Pacific/Chatham" };
    for (const char* zone : zones) {
        base::testing::setTimeZone(zone);
        services::CalendarEvent event;
        event.title = zone;
        event.startDate = event.endDate = base::Calendar().date(2026, 6, 1, 9);
        ASSERT_TRUE(file->saveEvent(event, services::EventSpan::ThisEvent)) << zone;
    }
    auto read = readCalendar(base::Calendar().date(2027, 1, 1));
    ASSERT_TRUE(read.is_object());
    for (const char* zone : zones)
        EXPECT_EQ(read["zones"][zone], nlohmann::json::array()) << zone;
}

INSTANTIATE_TEST_SUITE_P(Zones, CalendarReaders, ::testing::Values("UTC", "Europe/Berlin", "America/New_York"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        for (auto& c : name) {
            if (c == '/')
                c = '_';
        }
        return name;
    });

} // namespace
