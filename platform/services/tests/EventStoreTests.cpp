#include <algorithm>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <libical/ical.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Paths.h"
#include "platform/base/WriterQueue.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/services/FakeEventStore.h"
#include "platform/services/IcsEventStore.h"
#include "platform/services/detail/Files.h"
#include "platform/services/tests/ServicesTestReset.h"

namespace {

using services::CalendarAuthorization;
using services::CalendarEvent;
using services::EventSpan;
using services::EventStore;
using services::FakeEventStore;
using services::IcsEventStore;
using services::occurrenceStarts;
using services::RecurrenceFrequency;
using services::RecurrenceRule;

constexpr double kDay = 86400;
const base::Date kMarch14 { 1773446400.0 + 9 * 3600 }; // 2026-03-14 09:00 UTC

CalendarEvent bimonthlyReminder()
{
    CalendarEvent event;
    event.title = "Rent";
    event.notes = "flat- by Tallibo";
    event.startDate = kMarch14;
    event.endDate = kMarch14;
    event.alarmOffset = -7200;
    event.recurrence = RecurrenceRule { RecurrenceFrequency::Monthly, 1, { 1, 15 },
        base::Date(kMarch14.timeIntervalSince1970() + 365 * kDay) };
    return event;
}

void grantAccess(IcsEventStore& store)
{
    bool answered = false;
    store.requestAccess([&](bool granted) { answered = granted; });
    EXPECT_FALSE(answered) << "the answer comes on the main queue";
    base::Dispatch::main().runUntilIdle();
    EXPECT_TRUE(answered);
}

std::string describe(const CalendarEvent& event)
{
    std::string text = event.title + " | " + event.notes + " | "
        + std::to_string(static_cast<long long>(event.startDate.timeIntervalSince1970())) + ".."
        + std::to_string(static_cast<long long>(event.endDate.timeIntervalSince1970()));
    if (event.alarmOffset)
        text += " | alarm " + std::to_string(static_cast<int>(*event.alarmOffset));
    if (event.recurrence) {
        text += " | every " + std::to_string(event.recurrence->interval) + " freq "
            + std::to_string(static_cast<int>(event.recurrence->frequency)) + " days";
        for (int day : event.recurrence->daysOfMonth)
            text += " " + std::to_string(day);
        if (event.recurrence->until)
            text
                += " until " + std::to_string(static_cast<long long>(event.recurrence->until->timeIntervalSince1970()));
    }
    return text;
}

} // namespace

TEST(IcsEventStore, BimonthlyReminderRoundTripsAndParsesAsICalendar)
{
    IcsEventStore store;
    grantAccess(store);
    auto event = bimonthlyReminder();
    ASSERT_TRUE(store.saveEvent(event, EventSpan::ThisEvent));
    ASSERT_FALSE(event.identifier.empty());
    EXPECT_EQ(event.calendarIdentifier, store.defaultCalendarIdentifier());

    // A second store reads the file afresh: nothing is kept only in memory. The end date covers
    // its whole day, so it reads back as that day's last second.
    IcsEventStore reopened;
    auto found = reopened.eventWithIdentifier(event.identifier);
    ASSERT_TRUE(found);
    auto expected = event;
    expected.recurrence->until = base::Date(1805068799.0); // 2027-03-14 23:59:59 UTC
    EXPECT_EQ(describe(*found), describe(expected));

    // The file is plain iCalendar: one VEVENT with the rule and a display alarm two hours before.
    auto text = services::detail::readFile(IcsEventStore::calendarFile(), services::detail::kMaxListFile);
    ASSERT_TRUE(text);
    icalcomponent* calendar = icalparser_parse_string(text->c_str());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(icalcomponent_isa(calendar), ICAL_VCALENDAR_COMPONENT);
    EXPECT_EQ(icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT), 1);
    auto* vevent = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
    EXPECT_STREQ(icalcomponent_get_uid(vevent), event.identifier.c_str());
    auto rule = icalproperty_get_rrule(icalcomponent_get_first_property(vevent, ICAL_RRULE_PROPERTY));
    char* ruleText = icalrecurrencetype_as_string_r(&rule);
    EXPECT_STREQ(ruleText, "FREQ=MONTHLY;UNTIL=20270314T235959Z;BYMONTHDAY=1,15");
    icalmemory_free_buffer(ruleText);
    auto* alarm = icalcomponent_get_first_component(vevent, ICAL_VALARM_COMPONENT);
    ASSERT_NE(alarm, nullptr);
    auto trigger = icalproperty_get_trigger(icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY));
    EXPECT_EQ(icaldurationtype_as_int(trigger.duration), -7200);
    EXPECT_EQ(icalcomponent_count_errors(calendar), 0);
    icalcomponent_free(calendar);

    ASSERT_TRUE(reopened.removeEvent(event.identifier, EventSpan::FutureEvents));
    EXPECT_FALSE(store.eventWithIdentifier(event.identifier));
    EXPECT_FALSE(reopened.removeEvent(event.identifier, EventSpan::FutureEvents)) << "a second removal finds nothing";
}

TEST(IcsEventStore, SavingAgainReplacesTheEventAndKeepsOthers)
{
    IcsEventStore store;
    grantAccess(store);
    auto first = bimonthlyReminder();
    auto second = bimonthlyReminder();
    second.title = "Salary";
    second.recurrence.reset();
    second.alarmOffset.reset();
    ASSERT_TRUE(store.saveEvent(first, EventSpan::ThisEvent));
    ASSERT_TRUE(store.saveEvent(second, EventSpan::ThisEvent));
    EXPECT_NE(first.identifier, second.identifier);

    first.title = "Rent (new flat)";
    first.alarmOffset = 0;
    ASSERT_TRUE(store.saveEvent(first, EventSpan::FutureEvents));
    auto events = store.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(store.eventWithIdentifier(first.identifier)->title, "Rent (new flat)");
    EXPECT_EQ(store.eventWithIdentifier(first.identifier)->alarmOffset, 0.0);
    EXPECT_EQ(describe(*store.eventWithIdentifier(second.identifier)), describe(second));
}

namespace {

// The lines of the calendar file, for checking what other readers see.
std::vector<std::string> calendarLines()
{
    std::vector<std::string> lines;
    auto text = services::detail::readFile(IcsEventStore::calendarFile(), services::detail::kMaxListFile).value_or("");
    // Unfold: a line that starts with a space continues the one before.
    size_t at = 0;
    while (at < text.size()) {
        auto end = text.find("\r\n", at);
        auto line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line[0] == ' ' && !lines.empty())
            lines.back() += line.substr(1);
        else
            lines.push_back(line);
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& wanted)
{
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

std::string lineStartingWith(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (const auto& line : lines) {
        if (line.starts_with(prefix))
            return line;
    }
    return "";
}

} // namespace

TEST(IcsEventStore, TimesAreWrittenInTheUsersZoneWithItsDefinition)
{
    base::testing::setTimeZone("Europe/Berlin");
    base::Calendar berlin;
    IcsEventStore store;
    grantAccess(store);
    CalendarEvent weekly;
    weekly.title = "Gym";
    weekly.startDate = weekly.endDate = berlin.date(2026, 3, 23, 8); // a Monday, before the clocks go forward
    weekly.alarmOffset = -3600;
    weekly.recurrence = RecurrenceRule { RecurrenceFrequency::Weekly, 1, {}, berlin.date(2026, 11, 2, 8) };
    ASSERT_TRUE(store.saveEvent(weekly, EventSpan::ThisEvent));

    auto lines = calendarLines();
    EXPECT_TRUE(hasLine(lines, "DTSTART;TZID=Europe/Berlin:20260323T080000"));
    EXPECT_EQ(lineStartingWith(lines, "DTEND"), "") << "an event that takes no time has no end";
    // UNTIL is in UTC (a rule of a zoned start must say so) and covers the whole end day.
    EXPECT_TRUE(hasLine(lines, "RRULE:FREQ=WEEKLY;UNTIL=20261102T225959Z"));
    auto zoneAt = std::find(lines.begin(), lines.end(), "BEGIN:VTIMEZONE");
    auto eventAt = std::find(lines.begin(), lines.end(), "BEGIN:VEVENT");
    ASSERT_NE(zoneAt, lines.end());
    EXPECT_LT(zoneAt, eventAt) << "the zone is defined before it is used";
    EXPECT_EQ(*std::next(zoneAt), "TZID:Europe/Berlin");

    // Every occurrence is at 08:00 in Berlin, before and after both clock changes, and the
    // series ends on its last day.
    auto starts = occurrenceStarts(
        *store.eventWithIdentifier(weekly.identifier), berlin.date(2026, 1, 1), berlin.date(2027, 1, 1));
    ASSERT_EQ(starts.size(), 33u);
    for (auto start : starts)
        EXPECT_EQ(berlin.hour(start), 8) << start.timeIntervalSince1970();
    EXPECT_EQ(starts.back(), berlin.date(2026, 11, 2, 8));

    // Removing this occurrence moves the start on, still in the zone.
    ASSERT_TRUE(store.removeEvent(weekly.identifier, EventSpan::ThisEvent));
    EXPECT_TRUE(hasLine(calendarLines(), "DTSTART;TZID=Europe/Berlin:20260330T080000"));
    EXPECT_EQ(store.eventWithIdentifier(weekly.identifier)->startDate, berlin.date(2026, 3, 30, 8));

    // A second event in the same zone shares the definition.
    auto other = weekly;
    other.identifier.clear();
    ASSERT_TRUE(store.saveEvent(other, EventSpan::ThisEvent));
    lines = calendarLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "BEGIN:VTIMEZONE"), 1);
}

TEST(IcsEventStore, MonthEndSeriesKeepTheirDayOrTheMonthsLast)
{
    base::testing::setTimeZone("America/New_York");
    base::Calendar local;
    struct Case {
        const char* name;
        RecurrenceFrequency frequency;
        int interval;
        base::Date start;
        const char* rule; // the RRULE line without UNTIL
        std::vector<base::Date> occurrences; // the first ones
    } cases[] = {
        { "monthly from the 31st", RecurrenceFrequency::Monthly, 1, local.date(2026, 1, 31, 9),
            "RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1",
            { local.date(2026, 1, 31, 9), local.date(2026, 2, 28, 9), local.date(2026, 3, 31, 9),
                local.date(2026, 4, 30, 9) } },
        { "monthly from the 30th", RecurrenceFrequency::Monthly, 1, local.date(2026, 1, 30, 9),
            "RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29,30;BYSETPOS=-1",
            { local.date(2026, 1, 30, 9), local.date(2026, 2, 28, 9), local.date(2026, 3, 30, 9) } },
        { "monthly from the 15th", RecurrenceFrequency::Monthly, 1, local.date(2026, 1, 15, 9), "RRULE:FREQ=MONTHLY",
            { local.date(2026, 1, 15, 9), local.date(2026, 2, 15, 9), local.date(2026, 3, 15, 9) } },
        { "quarterly from the 31st", RecurrenceFrequency::Monthly, 3, local.date(2026, 1, 31, 9),
            "RRULE:FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=28,29,30,31;BYSETPOS=-1",
            { local.date(2026, 1, 31, 9), local.date(2026, 4, 30, 9), local.date(2026, 7, 31, 9) } },
        { "quarterly from 30 November", RecurrenceFrequency::Monthly, 3, local.date(2027, 11, 30, 9),
            "RRULE:FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=28,29,30;BYSETPOS=-1",
            { local.date(2027, 11, 30, 9), local.date(2028, 2, 29, 9), local.date(2028, 5, 30, 9) } },
        { "yearly from 29 February", RecurrenceFrequency::Yearly, 1, local.date(2028, 2, 29, 9),
            "RRULE:FREQ=YEARLY;BYMONTHDAY=28,29;BYMONTH=2;BYSETPOS=-1",
            { local.date(2028, 2, 29, 9), local.date(2029, 2, 28, 9), local.date(2030, 2, 28, 9),
                local.date(2031, 2, 28, 9), local.date(2032, 2, 29, 9) } },
    };
    IcsEventStore store;
    grantAccess(store);
    for (const auto& c : cases) {
        CalendarEvent event;
        event.title = c.name;
        event.startDate = event.endDate = c.start;
        event.recurrence = RecurrenceRule { c.frequency, c.interval, {}, std::nullopt };
        ASSERT_TRUE(store.saveEvent(event, EventSpan::ThisEvent)) << c.name;
        auto lines = calendarLines();
        auto summary = std::find(lines.begin(), lines.end(), std::string("SUMMARY:") + c.name);
        auto rule = std::find_if(std::make_reverse_iterator(summary), lines.rend(),
            [](const std::string& line) { return line.starts_with("BEGIN:VEVENT"); });
        auto ruleLine = lineStartingWith(std::vector<std::string>(rule.base(), lines.end()), "RRULE");
        EXPECT_EQ(ruleLine, c.rule) << c.name;

        auto read = store.eventWithIdentifier(event.identifier);
        ASSERT_TRUE(read) << c.name;
        EXPECT_TRUE(read->recurrence->daysOfMonth.empty()) << c.name << ": reads back as the start's day";
        auto starts = occurrenceStarts(*read, c.start, local.date(2033, 1, 1), c.occurrences.size());
        EXPECT_EQ(starts, c.occurrences) << c.name;
    }
}

TEST(IcsEventStore, ReadsTheTimesOtherProgramsWrite)
{
    base::testing::setTimeZone("Europe/Berlin");
    base::Calendar berlin;
    base::Calendar newYork(*base::TimeZone::fromIdentifier("America/New_York"));
    struct Case {
        const char* name;
        const char* times; // the event's time properties, as another program wrote them
        base::Date start;
        base::Date end;
    } cases[] = {
        { "UTC", "DTSTART:20260701T070000Z\r\nDTEND:20260701T073000Z", berlin.date(2026, 7, 1, 9),
            berlin.date(2026, 7, 1, 9, 30) },
        { "another zone, defined nowhere in the file",
            "DTSTART;TZID=America/New_York:20260701T090000\r\nDURATION:PT45M", newYork.date(2026, 7, 1, 9),
            newYork.date(2026, 7, 1, 9, 45) },
        { "floating: the user's wall clock", "DTSTART:20260701T090000", berlin.date(2026, 7, 1, 9),
            berlin.date(2026, 7, 1, 9) },
    };
    IcsEventStore store;
    grantAccess(store);
    for (const auto& c : cases) {
        std::ofstream(IcsEventStore::calendarFile(), std::ios::trunc)
            << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\nBEGIN:VEVENT\r\nUID:x\r\n"
            << c.times << "\r\nSUMMARY:Elsewhere\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        auto event = store.eventWithIdentifier("x");
        ASSERT_TRUE(event) << c.name;
        EXPECT_EQ(event->startDate, c.start) << c.name;
        EXPECT_EQ(event->endDate, c.end) << c.name;
    }

    // An event with a length keeps it, in the user's zone, also when its first occurrence goes.
    CalendarEvent meeting;
    meeting.title = "Budget review";
    meeting.startDate = berlin.date(2026, 3, 26, 8);
    meeting.endDate = berlin.date(2026, 3, 26, 8, 30);
    meeting.recurrence = RecurrenceRule { RecurrenceFrequency::Weekly, 1, {}, std::nullopt };
    ASSERT_TRUE(store.saveEvent(meeting, EventSpan::ThisEvent));
    EXPECT_TRUE(hasLine(calendarLines(), "DTEND;TZID=Europe/Berlin:20260326T083000"));
    ASSERT_TRUE(store.removeEvent(meeting.identifier, EventSpan::ThisEvent));
    auto lines = calendarLines();
    EXPECT_TRUE(hasLine(lines, "DTSTART;TZID=Europe/Berlin:20260402T080000"));
    EXPECT_TRUE(hasLine(lines, "DTEND;TZID=Europe/Berlin:20260402T083000")) << "half an hour after the clocks moved";
}

// A calendar another program wrote with texts that are not UTF-8 had them read as they were. Its
// title and notes are read as valid text: ill-formed bytes replaced, control characters dropped,
// the notes' line breaks kept.
TEST(IcsEventStore, TextsOtherProgramsWriteAreReadAsValidText)
{
    IcsEventStore store;
    grantAccess(store);
    std::ofstream(IcsEventStore::calendarFile(), std::ios::trunc | std::ios::binary)
        << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\nBEGIN:VEVENT\r\nUID:x\r\n"
        << "DTSTART:20260701T070000Z\r\nSUMMARY:Caf\xE9 \x1B[2Jbill\r\nDESCRIPTION:first\\nsecond \xFF\xFE\r\n"
        << "END:VEVENT\r\nEND:VCALENDAR\r\n";
    auto event = store.eventWithIdentifier("x");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->title, "Caf\xEF\xBF\xBD [2Jbill");
    EXPECT_EQ(event->notes, "first\nsecond \xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(IcsEventStore, FilesAreForTheUserAlone)
{
    IcsEventStore store;
    grantAccess(store);
    auto event = bimonthlyReminder();
    ASSERT_TRUE(store.saveEvent(event, EventSpan::ThisEvent));
    servicestest::landWrites();
    for (const auto& file : { IcsEventStore::calendarFile(), base::Paths::calendar() / "Access" }) {
        struct stat info { };
        ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }
}

// A series whose first occurrence lies off its rule (09:00 on the 1st, then 00:00 on the 1st and
// the 15th) carries that occurrence as an additional start, in the zone like the start.
TEST(IcsEventStore, AdditionalStartsAreOccurrencesOfTheirOwn)
{
    for (const char* zone : { "Europe/Berlin", "UTC" }) {
        SCOPED_TRACE(zone);
        base::testing::setTimeZone(zone);
        base::Calendar local;
        IcsEventStore store;
        grantAccess(store);
        CalendarEvent event;
        event.title = "Rent";
        event.startDate = event.endDate = local.date(2026, 2, 15);
        event.alarmOffset = -3600;
        event.recurrence = RecurrenceRule { RecurrenceFrequency::Monthly, 1, { 1, 15 }, local.date(2026, 3, 31) };
        event.additionalStarts = { local.date(2026, 2, 1, 9) };
        ASSERT_TRUE(store.saveEvent(event, EventSpan::ThisEvent));

        EXPECT_TRUE(hasLine(calendarLines(),
            std::string(zone) == "UTC" ? "RDATE:20260201T090000Z" : "RDATE;TZID=Europe/Berlin:20260201T090000"));
        auto read = IcsEventStore().eventWithIdentifier(event.identifier);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->additionalStarts, event.additionalStarts);
        EXPECT_EQ(read->startDate, event.startDate);

        // In order, the earlier additional start first, and never past the limit.
        std::vector<base::Date> all
            = { local.date(2026, 2, 1, 9), local.date(2026, 2, 15), local.date(2026, 3, 1), local.date(2026, 3, 15) };
        EXPECT_EQ(occurrenceStarts(*read, local.date(2026, 1, 1), local.date(2027, 1, 1)), all);
        EXPECT_EQ(occurrenceStarts(*read, local.date(2026, 1, 1), local.date(2027, 1, 1), 2),
            std::vector<base::Date>(all.begin(), all.begin() + 2));
        EXPECT_EQ(occurrenceStarts(*read, local.date(2026, 2, 2), local.date(2026, 3, 2)),
            std::vector<base::Date>(all.begin() + 1, all.begin() + 3));

        // Removing this occurrence removes the earlier additional start; then the rule moves on.
        ASSERT_TRUE(store.removeEvent(event.identifier, EventSpan::ThisEvent));
        read = store.eventWithIdentifier(event.identifier);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->additionalStarts.empty());
        EXPECT_EQ(read->startDate, local.date(2026, 2, 15));
        ASSERT_TRUE(store.removeEvent(event.identifier, EventSpan::ThisEvent));
        EXPECT_EQ(store.eventWithIdentifier(event.identifier)->startDate, local.date(2026, 3, 1));
        ASSERT_TRUE(store.removeEvent(event.identifier, EventSpan::FutureEvents));
    }
}

TEST(IcsEventStore, RemovingThisOccurrenceMovesTheSeriesOn)
{
    IcsEventStore store;
    grantAccess(store);
    auto event = bimonthlyReminder(); // 14 March, then 15 March, 1 April ...
    event.recurrence->daysOfMonth = { 15 };
    event.startDate = event.endDate = base::Date(kMarch14.timeIntervalSince1970() + kDay); // 15 March
    ASSERT_TRUE(store.saveEvent(event, EventSpan::ThisEvent));

    ASSERT_TRUE(store.removeEvent(event.identifier, EventSpan::ThisEvent));
    auto moved = store.eventWithIdentifier(event.identifier);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->startDate.timeIntervalSince1970(), 1776243600.0) << "15 April 09:00 UTC";
    EXPECT_EQ(moved->endDate, moved->startDate);

    // A one-off event has no next occurrence, so removing "this" removes it.
    auto once = bimonthlyReminder();
    once.recurrence.reset();
    ASSERT_TRUE(store.saveEvent(once, EventSpan::ThisEvent));
    ASSERT_TRUE(store.removeEvent(once.identifier, EventSpan::ThisEvent));
    EXPECT_FALSE(store.eventWithIdentifier(once.identifier));
}

TEST(IcsEventStore, RefusesBadEventsAndMissingAccess)
{
    IcsEventStore undecided;
    auto event = bimonthlyReminder();
    EXPECT_FALSE(undecided.saveEvent(event, EventSpan::ThisEvent)) << "no access asked for yet";
    EXPECT_TRUE(event.identifier.empty());

    IcsEventStore store;
    grantAccess(store);
    struct Case {
        const char* name;
        std::function<void(CalendarEvent&)> spoil;
    } cases[] = {
        { "ends before it starts", [](CalendarEvent& e) { e.endDate = e.startDate.dateByAddingTimeInterval(-1); } },
        { "interval 0", [](CalendarEvent& e) { e.recurrence->interval = 0; } },
        { "day 32",
            [](CalendarEvent& e) {
                e.recurrence->daysOfMonth = { 1, 32 };
            } },
        { "day 0", [](CalendarEvent& e) { e.recurrence->daysOfMonth = { 0 }; } },
    };
    for (const auto& c : cases) {
        auto bad = bimonthlyReminder();
        c.spoil(bad);
        EXPECT_FALSE(store.saveEvent(bad, EventSpan::ThisEvent)) << c.name;
        EXPECT_TRUE(bad.identifier.empty()) << c.name;
    }
    EXPECT_TRUE(store.events().empty());
    EXPECT_FALSE(store.removeEvent("", EventSpan::ThisEvent));
}

TEST(IcsEventStore, AccessAnswerIsAskedOnceAndKept)
{
    int asked = 0;
    IcsEventStore refusing([&] {
        ++asked;
        return false;
    });
    EXPECT_EQ(refusing.authorizationStatus(), CalendarAuthorization::NotDetermined);
    bool answer = true;
    refusing.requestAccess([&](bool granted) { answer = granted; });
    base::Dispatch::main().runUntilIdle();
    EXPECT_FALSE(answer);
    answer = true;
    refusing.requestAccess([&](bool granted) { answer = granted; });
    base::Dispatch::main().runUntilIdle();
    EXPECT_FALSE(answer);
    EXPECT_EQ(asked, 1);

    // A later run (a new store with a prompt that would grant) keeps the refusal.
    IcsEventStore later([] { return true; });
    EXPECT_EQ(later.authorizationStatus(), CalendarAuthorization::Denied);
    auto event = bimonthlyReminder();
    EXPECT_FALSE(later.saveEvent(event, EventSpan::ThisEvent));
}

// A write that fails (a full disk, a pulled drive) keeps the calendar file as it was. Off the main
// thread the save waits for the write and answers its failure, handing out no identifier; on the
// main thread, which never waits for the disk, the save returns first and the failure is posted
// for the app to tell, naming the file. Either way the calendar then reads as the file holds it.
TEST(IcsEventStore, FailedWriteOrUnreadableFileKeepsTheCalendar)
{
    IcsEventStore store;
    grantAccess(store);
    auto kept = bimonthlyReminder();
    ASSERT_TRUE(store.saveEvent(kept, EventSpan::ThisEvent));
    servicestest::landWrites();
    auto before = services::detail::readFile(IcsEventStore::calendarFile(), services::detail::kMaxListFile);

    // Every write fails at the rename, as on a full disk or a pulled drive.
    base::AtomicFile::setBeforeRenameForTesting(
        [](const std::filesystem::path&, const std::filesystem::path&) { return base::Status::diskFull("disk gone"); });
    std::vector<std::string> posted;
    auto observation = base::NotificationCenter::defaultCenter().addObserver(
        base::WriterQueue::kWriteFailedNotification, [&posted](const base::Notification& notification) {
            posted.push_back(*notification.userInfo.at("file").text());
        });
    auto lost = bimonthlyReminder();
    base::Status status;
    base::Status removal;
    std::thread([&] {
        status = store.saveEvent(lost, EventSpan::ThisEvent);
        removal = store.removeEvent(kept.identifier, EventSpan::FutureEvents);
    }).join();
    EXPECT_FALSE(status);
    EXPECT_EQ(status.kind(), base::Status::Kind::DiskFull) << status.message();
    EXPECT_TRUE(lost.identifier.empty()) << "a failed save hands out no identifier";
    EXPECT_FALSE(removal);
    EXPECT_TRUE(posted.empty()) << "the caller that waited tells of it";

    auto unseen = bimonthlyReminder();
    EXPECT_TRUE(store.saveEvent(unseen, EventSpan::ThisEvent)) << "on the main thread the write comes later";
    servicestest::landWrites();
    base::AtomicFile::setBeforeRenameForTesting({});
    EXPECT_EQ(posted, std::vector<std::string> { IcsEventStore::calendarFile().string() });
    EXPECT_FALSE(store.eventWithIdentifier(unseen.identifier)) << "the calendar reads as the file holds it";
    EXPECT_TRUE(store.eventWithIdentifier(kept.identifier));
    EXPECT_EQ(services::detail::readFile(IcsEventStore::calendarFile(), services::detail::kMaxListFile), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(base::Paths::calendar()), {}), 2)
        << "no temporaries left";

    // A file some other program spoiled is never overwritten.
    std::ofstream(IcsEventStore::calendarFile(), std::ios::trunc) << "not a calendar at all";
    auto other = bimonthlyReminder();
    EXPECT_FALSE(store.saveEvent(other, EventSpan::ThisEvent));
    servicestest::landWrites();
    EXPECT_EQ(services::detail::readFile(IcsEventStore::calendarFile(), services::detail::kMaxListFile),
        "not a calendar at all");
}

TEST(IcsEventStore, OccurrencesFollowTheRule)
{
    auto event = bimonthlyReminder(); // from 14 March 09:00 on days 1 and 15
    auto starts = occurrenceStarts(event, kMarch14, base::Date(kMarch14.timeIntervalSince1970() + 40 * kDay));
    std::string text;
    for (auto start : starts)
        text += std::to_string(static_cast<long long>(start.timeIntervalSinceDate(kMarch14) / 3600)) + "h ";
    // The start counts even though the 14th is not in the rule; then 15 March, 1 April, 15 April.
    EXPECT_EQ(text, "0h 24h 432h 768h ");

    event.recurrence.reset();
    EXPECT_EQ(occurrenceStarts(event, kMarch14, kMarch14.dateByAddingTimeInterval(1)).size(), 1u);
    EXPECT_TRUE(
        occurrenceStarts(event, kMarch14.dateByAddingTimeInterval(1), kMarch14.dateByAddingTimeInterval(9)).empty());
}

TEST(FakeEventStore, AnswersAsToldAndFailsOnRequest)
{
    FakeEventStore refusing(FakeEventStore::Answer::Refuse);
    bool answer = true;
    refusing.requestAccess([&](bool granted) { answer = granted; });
    EXPECT_FALSE(answer);
    EXPECT_EQ(refusing.authorizationStatus(), CalendarAuthorization::Denied);
    auto event = bimonthlyReminder();
    EXPECT_FALSE(refusing.saveEvent(event, EventSpan::ThisEvent));

    FakeEventStore store;
    store.decideAccess();
    ASSERT_TRUE(store.saveEvent(event, EventSpan::ThisEvent));
    EXPECT_EQ(describe(*store.eventWithIdentifier(event.identifier)), describe(event));
    store.setFailsSaves(true);
    auto failing = bimonthlyReminder();
    EXPECT_FALSE(store.saveEvent(failing, EventSpan::FutureEvents));
    EXPECT_TRUE(failing.identifier.empty());
    ASSERT_TRUE(store.removeEvent(event.identifier, EventSpan::FutureEvents));
    EXPECT_FALSE(store.removeEvent(event.identifier, EventSpan::ThisEvent));
    ASSERT_EQ(store.removals().size(), 2u);
    EXPECT_EQ(store.removals()[0].span, EventSpan::FutureEvents);
    EXPECT_EQ(store.saveSpans(), std::vector<EventSpan> { EventSpan::ThisEvent });
    EXPECT_TRUE(store.events().empty());
}

TEST(EventStore, SharedStoreCanBeReplaced)
{
    auto fake = std::make_shared<FakeEventStore>();
    EventStore::setShared(fake);
    EXPECT_EQ(&EventStore::shared(), fake.get());
    EventStore::setShared(std::make_shared<IcsEventStore>());
    EXPECT_EQ(EventStore::shared().defaultCalendarIdentifier(), IcsEventStore::kCalendarIdentifier);
}
