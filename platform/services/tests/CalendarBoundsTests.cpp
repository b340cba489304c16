// The calendar file within its bounds: what the store reads, what it sets aside and what it
// refuses to write, and the access answer beside it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Paths.h"
#include "platform/base/SetAside.h"
#include "platform/base/testing/HostileFiles.h"
#include "platform/services/IcsEventStore.h"
#include "platform/services/detail/CalendarText.h"
#include "platform/services/tests/ServicesTestReset.h"

namespace {

const base::Date kReminderDay { 1773478800.0 }; // 2026-03-14 09:00 UTC

// A one-off reminder as the app makes one for an expense.
services::CalendarEvent expenseReminder(const std::string& title = "Groceries")
{
    services::CalendarEvent event;
    event.title = title;
    event.notes = "weekly shop- by Tallibo";
    event.startDate = kReminderDay;
    event.endDate = kReminderDay;
    event.alarmOffset = -600;
    return event;
}

void grantCalendarAccess(services::IcsEventStore& store)
{
    store.requestAccess({});
    base::Dispatch::main().runUntilIdle();
    ASSERT_EQ(store.authorizationStatus(), services::CalendarAuthorization::Authorized);
}

// What the disk holds, once the store's writes have landed.
std::string bytesOf(const std::filesystem::path& path)
{
    servicestest::landWrites();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const auto size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0)
        return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Writes as another program would, after the store's own writes have landed.
void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    servicestest::landWrites();
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string repeatedText(std::string_view piece, std::size_t count)
{
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

// The files beside the calendar that hold what was set aside.
std::vector<std::filesystem::path> setAsideCalendars()
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(base::Paths::calendar())) {
        if (entry.path().filename().string().starts_with("Tallibo.ics.corrupt-"))
            found.push_back(entry.path());
    }
    return found;
}

// Empties the calendar folder but for the access answer.
void clearCalendars()
{
    servicestest::landWrites();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base::Paths::calendar(), error)) {
        if (entry.path().filename() != "Access")
            std::filesystem::remove_all(entry.path());
    }
}

// What the store told of calendars it set aside while this lives: where each one went.
class SetAsideListener {
public:
    SetAsideListener()
        : observation_(base::NotificationCenter::defaultCenter().addObserver(
            services::IcsEventStore::kCalendarSetAsideNotification, [this](const base::Notification& notification) {
                std::lock_guard lock(mutex_);
                auto file = notification.userInfo.find("file");
                told_.push_back(
                    file != notification.userInfo.end() && file->second.text() ? *file->second.text() : std::string());
                auto removed = notification.userInfo.find("removed");
                if (removed != notification.userInfo.end() && removed->second.array()) {
                    for (const auto& gone : *removed->second.array())
                        removed_.push_back(gone.text() ? *gone.text() : std::string("?"));
                }
            }))
    {
    }

    std::vector<std::string> told()
    {
        std::lock_guard lock(mutex_);
        return told_;
    }
    // The older calendars each notification said went, in order.
    std::vector<std::string> removed()
    {
        std::lock_guard lock(mutex_);
        return removed_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> told_;
    std::vector<std::string> removed_;
    base::NotificationCenter::Observation observation_;
};

// Where the one event of a calendar the store wrote lies in its text.
std::pair<std::size_t, std::size_t> eventSpan(const std::string& written)
{
    auto begin = written.find("BEGIN:VEVENT");
    return { begin, written.find("END:VEVENT\r\n", begin) + 12 };
}

// A calendar of `count` copies of the one event the store wrote in `written`, each with a UID of
// its own (copy-0, copy-1 ...), as the store would have written them one by one.
std::string calendarOfCopies(const std::string& written, const std::string& uid, std::size_t count)
{
    auto [begin, end] = eventSpan(written);
    const auto block = written.substr(begin, end - begin);
    std::string copies;
    for (std::size_t i = 0; i < count; ++i) {
        auto copy = block;
        copy.replace(copy.find(uid), uid.size(), "copy-" + std::to_string(i));
        copies += copy;
    }
    return written.substr(0, begin) + copies + written.substr(end);
}

// The calendar's bound of a text while this lives, as a program sets it at its start (this one as
// the app does: a text field's 64 KiB with room for what the app adds); none afterwards.
class TextBound {
public:
    static constexpr std::size_t kAppsBound = 64 * 1024 + 1024;

    explicit TextBound(std::size_t bytes = kAppsBound) { services::IcsEventStore::setMaxTextBytes(bytes); }
    ~TextBound() { services::IcsEventStore::setMaxTextBytes(0); }
    TextBound(const TextBound&) = delete;
    TextBound& operator=(const TextBound&) = delete;
};

} // namespace

// Used to go wrong: a calendar of 200,000 nested events (5.2 MB, within the 16 MiB the reader
// took) was read whole and written back through libical's recursive writer, which ran out of
// stack: saving an entry with a reminder crashed the app, and the entry was lost. A file past any
// bound of the calendar is none of the store's: it is set aside as it was, a new calendar holds
// the reminder, and whoever shows it to the user is told once.
TEST(IcsEventStoreBounds, ACalendarPastABoundIsSetAsideAndANewOneStarted)
{
    const std::string begin = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n";
    const std::string end = "END:VCALENDAR\r\n";
    auto nested = [&](std::size_t depth) {
        return begin + repeatedText("BEGIN:VEVENT\r\n", depth) + repeatedText("END:VEVENT\r\n", depth) + end;
    };
    auto withSummary = [&](std::size_t bytes) {
        return begin + "BEGIN:VEVENT\r\nUID:long\r\nDTSTART:20260314T090000Z\r\nSUMMARY:" + std::string(bytes, 'x')
            + "\r\nEND:VEVENT\r\n" + end;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* problem; // in the log line
    };
    const Case cases[] = {
        { "200,000 nested events", nested(200000), "larger than" },
        { "100,000 nested events, within the size", nested(100000), "nests components deeper than 8" },
        { "one 16 MB summary", withSummary(16 * 1024 * 1024), "larger than" },
        { "one 300 kB summary", withSummary(300 * 1024), "a line longer than" },
        { "more events than it keeps",
            begin + repeatedText("BEGIN:VEVENT\r\nUID:same\r\nEND:VEVENT\r\n", services::IcsEventStore::kMaxEvents + 1)
                + end,
            "more than 10000 events" },
        { "one event of 40,000 alarms",
            begin + "BEGIN:VEVENT\r\nUID:alarms\r\n" + repeatedText("BEGIN:VALARM\r\nEND:VALARM\r\n", 40000)
                + "END:VEVENT\r\n" + end,
            "more than 40000 components" },
    };
    const auto file = services::IcsEventStore::calendarFile();
    TextBound bound;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearCalendars();
        writeBytes(file, c.text);
        SetAsideListener listener;
        services::IcsEventStore store;
        grantCalendarAccess(store);
        auto event = expenseReminder();
        ASSERT_TRUE(store.saveEvent(event, services::EventSpan::ThisEvent));

        auto events = store.events();
        ASSERT_EQ(events.size(), 1u) << "a new calendar holds the reminder alone";
        EXPECT_EQ(events[0].identifier, event.identifier);
        auto aside = setAsideCalendars();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(bytesOf(aside[0]) == c.text) << "the file set aside is as it was";
        EXPECT_EQ(listener.told(), std::vector<std::string> { aside[0].string() });
        auto second = expenseReminder("Rent");
        ASSERT_TRUE(store.saveEvent(second, services::EventSpan::ThisEvent));
        EXPECT_EQ(store.events().size(), 2u);
        EXPECT_EQ(listener.told().size(), 1u) << "told once";
        auto log = bytesOf(base::Paths::logs() / "tallibo.log");
        EXPECT_NE(log.find(c.problem), std::string::npos) << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    }
}

// Used to go wrong: thirty calendars past the bound left thirty copies (126 MB). Only the newest
// few set aside stay, and whoever tells the user hears which older ones went.
TEST(IcsEventStoreBounds, CalendarsSetAsideAreBoundedAndTheOnesThatGoAreTold)
{
    const auto file = services::IcsEventStore::calendarFile();
    TextBound bound;
    SetAsideListener listener;
    services::IcsEventStore store;
    grantCalendarAccess(store);
    const std::string pastALine = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:long\r\nSUMMARY:"
        + std::string(2 * TextBound::kAppsBound + 8192, 'x') + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const std::size_t count = base::SetAside::kKeptFiles + 2;
    for (std::size_t i = 0; i < count; ++i) {
        writeBytes(file, pastALine);
        auto event = expenseReminder();
        ASSERT_TRUE(store.saveEvent(event, services::EventSpan::ThisEvent)) << i;
    }
    const auto told = listener.told();
    ASSERT_EQ(told.size(), count);
    std::vector<std::string> left;
    for (const auto& aside : setAsideCalendars())
        left.push_back(aside.string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, std::vector<std::string>(told.end() - base::SetAside::kKeptFiles, told.end())) << "the newest stay";
    EXPECT_EQ(listener.removed(), std::vector<std::string>(told.begin(), told.begin() + 2)) << "the oldest went, told";
}

// What lies in the calendar's place and is no file the store can take (a folder, a pipe, a link
// to a device, a file past the bound, one the user may not read) is set aside, never written over
// or through; a link to nowhere is no file at all, and the new calendar takes its place.
TEST(IcsEventStoreBounds, WhatIsNoCalendarFileIsSetAsideNeverWrittenOver)
{
    const auto file = services::IcsEventStore::calendarFile();
    for (const auto& hostile : base::testing::kHostileCases) {
        SCOPED_TRACE(hostile.name);
        clearCalendars();
        SetAsideListener listener;
        base::testing::StartWatch watch(hostile.name, base::Paths::calendar(), 64 * 1024 * 1024);
        base::testing::HostileFile placed(file, hostile.kind,
            "BEGIN:VCALENDAR\r\n" + std::string(services::IcsEventStore::kMaxFileBytes, ' ') + "END:VCALENDAR\r\n");
        services::IcsEventStore store;
        grantCalendarAccess(store);
        auto event = expenseReminder();
        ASSERT_TRUE(store.saveEvent(event, services::EventSpan::ThisEvent));
        EXPECT_EQ(store.events().size(), 1u);
        EXPECT_FALSE(watch.stop()) << "the store waited on the pipe";
        EXPECT_EQ(placed.whatBecameOfIt(), "");
        EXPECT_EQ(listener.told().size(), hostile.kind == base::testing::HostileKind::DanglingLink ? 0u : 1u);
    }
}

// Used to go wrong: the calendar's one bound was on reading, so the store wrote files it would not
// read back (a 16 MB title came back as a file of 17,457,621 bytes, and every later reminder
// failed while its entry was reported saved), and a save at that size took seconds. A text past
// a text field's bound, or a save that would take the file past its bounds, is refused and the
// file kept as it was; within them the store saves up to the bounds and reads back what it wrote.
TEST(IcsEventStoreBounds, ASaveNeverTakesTheFilePastItsBounds)
{
    const auto file = services::IcsEventStore::calendarFile();
    TextBound bound;
    SetAsideListener listener;
    services::IcsEventStore store;
    grantCalendarAccess(store);

    // The longest texts are kept whole; one byte more is refused.
    auto longest = expenseReminder(std::string(TextBound::kAppsBound, 't'));
    longest.notes = std::string(TextBound::kAppsBound, 'n');
    ASSERT_TRUE(store.saveEvent(longest, services::EventSpan::ThisEvent));
    auto read = store.eventWithIdentifier(longest.identifier);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->title == longest.title && read->notes == longest.notes);
    const auto before = bytesOf(file);
    for (bool inTitle : { true, false }) {
        auto tooLong = expenseReminder();
        (inTitle ? tooLong.title : tooLong.notes) = std::string(TextBound::kAppsBound + 1, 'x');
        EXPECT_FALSE(store.saveEvent(tooLong, services::EventSpan::ThisEvent)) << inTitle;
        EXPECT_TRUE(tooLong.identifier.empty());
    }
    EXPECT_TRUE(bytesOf(file) == before);

    // Full by the count of events: one more is refused, the file as it was; the events already
    // in it are saved again, and a removal makes room.
    auto first = expenseReminder();
    clearCalendars();
    ASSERT_TRUE(store.saveEvent(first, services::EventSpan::ThisEvent));
    writeBytes(file, calendarOfCopies(bytesOf(file), first.identifier, services::IcsEventStore::kMaxEvents));
    const auto full = bytesOf(file);
    auto oneMore = expenseReminder("Rent");
    auto refused = store.saveEvent(oneMore, services::EventSpan::ThisEvent);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.message().find("more than 10000 events"), std::string::npos) << refused.message();
    EXPECT_TRUE(oneMore.identifier.empty());
    EXPECT_TRUE(bytesOf(file) == full) << "the full calendar is kept as it was";
    auto again = store.eventWithIdentifier("copy-7");
    ASSERT_TRUE(again) << "the full calendar's events read back";
    again->title = "Groceries and more";
    ASSERT_TRUE(store.saveEvent(*again, services::EventSpan::ThisEvent));
    auto saved = store.eventWithIdentifier("copy-7");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->title, "Groceries and more");
    ASSERT_TRUE(store.removeEvent("copy-8", services::EventSpan::FutureEvents));
    ASSERT_TRUE(store.saveEvent(oneMore, services::EventSpan::ThisEvent));
    const auto now = bytesOf(file);
    EXPECT_EQ(now.find("UID:copy-8\r\n"), std::string::npos);
    EXPECT_NE(now.find("UID:" + oneMore.identifier + "\r\n"), std::string::npos);

    // Full by its size: copies of a reminder with the longest notes up to the bound; one more is
    // refused, the file as it was.
    auto big = expenseReminder();
    big.notes = std::string(TextBound::kAppsBound, 'n');
    clearCalendars();
    ASSERT_TRUE(store.saveEvent(big, services::EventSpan::ThisEvent));
    const auto one = bytesOf(file);
    const auto [begin, end] = eventSpan(one);
    const auto block = end - begin;
    writeBytes(file,
        calendarOfCopies(one, big.identifier, (services::IcsEventStore::kMaxFileBytes - (one.size() - block)) / block));
    const auto nearlyFull = bytesOf(file);
    ASSERT_LE(nearlyFull.size(), services::IcsEventStore::kMaxFileBytes);
    ASSERT_GT(nearlyFull.size() + block, services::IcsEventStore::kMaxFileBytes);
    auto another = big;
    another.identifier.clear();
    auto pastSize = store.saveEvent(another, services::EventSpan::ThisEvent);
    EXPECT_FALSE(pastSize);
    EXPECT_NE(pastSize.message().find("larger than 4194304 bytes"), std::string::npos) << pastSize.message();
    EXPECT_TRUE(bytesOf(file) == nearlyFull);

    // Whatever the store wrote, it reads back without setting anything aside.
    EXPECT_FALSE(store.events().empty());
    EXPECT_TRUE(listener.told().empty());
    EXPECT_TRUE(setAsideCalendars().empty());
}

// Used to go wrong: an access answer that could not be read (mode 000) was logged as unreadable,
// then written over with "granted". An answer that cannot be read, or reads as none, is set aside
// as damaged settings are: the user is asked again, and the new answer goes where nothing is.
TEST(IcsEventStoreBounds, AnAccessAnswerThatCannotBeReadIsSetAsideNeverWrittenOver)
{
    const auto access = base::Paths::calendar() / "Access";
    auto checkAskedAgain = [&](const std::function<std::string()>& whatBecameOfIt) {
        int asked = 0;
        services::IcsEventStore store([&] {
            ++asked;
            return true;
        });
        EXPECT_EQ(store.authorizationStatus(), services::CalendarAuthorization::NotDetermined);
        bool granted = false;
        store.requestAccess([&](bool answer) { granted = answer; });
        base::Dispatch::main().runUntilIdle();
        EXPECT_TRUE(granted);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(whatBecameOfIt(), "");
        EXPECT_EQ(bytesOf(access), "granted\n") << "the new answer is kept";
        EXPECT_EQ(store.authorizationStatus(), services::CalendarAuthorization::Authorized);
    };
    for (const auto& hostile : base::testing::kHostileCases) {
        SCOPED_TRACE(hostile.name);
        servicestest::landWrites();
        std::filesystem::remove_all(base::Paths::calendar());
        base::testing::StartWatch watch(hostile.name, base::Paths::calendar(), 64 * 1024 * 1024);
        base::testing::HostileFile placed(access, hostile.kind,
            hostile.kind == base::testing::HostileKind::TooLarge ? "denied\n" + std::string(8192, ' ') : "denied\n");
        checkAskedAgain([&] { return placed.whatBecameOfIt(); });
        EXPECT_FALSE(watch.stop()) << "the store waited on the pipe";
    }
    // A readable file that holds no answer is set aside too.
    servicestest::landWrites();
    std::filesystem::remove_all(base::Paths::calendar());
    writeBytes(access, "maybe\n");
    checkAskedAgain([&] {
        for (const auto& entry : std::filesystem::directory_iterator(base::Paths::calendar())) {
            if (entry.path().filename().string().starts_with("Access.corrupt-") && bytesOf(entry.path()) == "maybe\n")
                return std::string();
        }
        return std::string("it is gone");
    });

    // One that cannot be set aside either stays as it was: the user's answer counts for this run,
    // and is not kept over the file in the way.
    servicestest::landWrites();
    std::filesystem::remove_all(base::Paths::calendar());
    writeBytes(access, "maybe\n");
    base::SetAside::setBeforeMoveForTesting(
        [](const std::filesystem::path&, const std::filesystem::path&) { return base::Status::other("refused"); });
    struct Undo {
        ~Undo() { base::SetAside::setBeforeMoveForTesting({}); }
    } undo;
    services::IcsEventStore store;
    bool granted = false;
    store.requestAccess([&](bool answer) { granted = answer; });
    base::Dispatch::main().runUntilIdle();
    EXPECT_TRUE(granted) << "the answer counts for this run";
    EXPECT_EQ(bytesOf(access), "maybe\n") << "the file in the way was written over";
}

// The calendar read as text takes what calendar programs write (lines ending in LF alone, names
// in any case, folded lines, parameters, properties after the components) and keeps each
// component as it was; what is no calendar is told apart from what passes a bound.
TEST(CalendarText, ReadsWhatCalendarProgramsWriteAndTellsWhatItIsNot)
{
    const services::detail::CalendarBounds bounds { 4096, 200, 3, 6, 3 };
    const std::string zone = "BEGIN:VTIMEZONE\nTZID:Europe/Paris\nEND:VTIMEZONE\n";
    const std::string event = "begin:vevent\nUID;X-SOURCE=\"a:b\":first\nSUMMARY:Rent\n BY THE MONTH\nEND:VEVENT\n";
    const std::string occurrence = "BEGIN:VEVENT\r\nUID:first\r\nRECURRENCE-ID:20260401T090000Z\r\nEND:VEVENT\r\n";
    const std::string folded = "BEG\r\n IN:VEVENT\r\nUID:second\r\nEND:VEVENT\r\n";
    auto read = services::detail::CalendarText::read(
        "BEGIN:VCALENDAR\nVERSION:2.0\n" + event + zone + occurrence + folded + "X-AFTER:1\nEND:VCALENDAR\n\n", bounds);
    ASSERT_EQ(read.verdict, services::detail::CalendarText::Verdict::Calendar) << read.problem;
    std::string seen;
    for (const auto& component : read.calendar->components())
        seen += component.name + "(" + component.uid + (component.isOccurrence ? " occurrence" : "") + component.tzid
            + ") ";
    EXPECT_EQ(seen, "VEVENT(first) VTIMEZONE(Europe/Paris) VEVENT(first occurrence) VEVENT(second) () ");
    EXPECT_EQ(read.calendar->text(),
        "BEGIN:VCALENDAR\nVERSION:2.0\n" + zone + event + occurrence + folded + "X-AFTER:1\nEND:VCALENDAR\n\n")
        << "zone definitions first, every other line as it was";
    ASSERT_TRUE(read.calendar->master("first"));
    EXPECT_EQ(read.calendar->master("first")->text, event);
    EXPECT_EQ(read.calendar->removeSeries("first"), 2u);

    using Verdict = services::detail::CalendarText::Verdict;
    struct Case {
        const char* name;
        std::string text;
        Verdict verdict;
    };
    const std::string begin = "BEGIN:VCALENDAR\r\n";
    const std::string end = "END:VCALENDAR\r\n";
    const Case refused[] = {
        { "empty", "", Verdict::NotACalendar },
        { "cut short", begin + "BEGIN:VEVENT\r\n", Verdict::NotACalendar },
        { "an END that closes another", begin + "BEGIN:VEVENT\r\nEND:VTODO\r\n" + end, Verdict::NotACalendar },
        { "no calendar around it", "BEGIN:VEVENT\r\nEND:VEVENT\r\n", Verdict::NotACalendar },
        { "a line before it", "hello\r\n" + begin + end, Verdict::NotACalendar },
        { "two calendars", begin + end + begin + end, Verdict::NotACalendar },
        { "nested past the bound",
            begin + "BEGIN:VEVENT\r\nBEGIN:VALARM\r\nBEGIN:X\r\nEND:X\r\nEND:VALARM\r\nEND:VEVENT\r\n" + end,
            Verdict::PastBound },
        { "more components than it keeps",
            begin
                + "BEGIN:VTODO\r\nBEGIN:VALARM\r\nEND:VALARM\r\nBEGIN:VALARM\r\nEND:VALARM\r\nBEGIN:VALARM\r\nEND:"
                  "VALARM\r\nBEGIN:VALARM\r\nEND:VALARM\r\nBEGIN:VALARM\r\nEND:VALARM\r\nBEGIN:VALARM\r\nEND:"
                  "VALARM\r\nEND:VTODO\r\n"
                + end,
            Verdict::PastBound },
        { "more events than it keeps",
            begin
                + "BEGIN:VEVENT\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nEND:VEVENT\r\nBEGIN:"
                  "VEVENT\r\nEND:VEVENT\r\n"
                + end,
            Verdict::PastBound },
        { "a folded line past the bound",
            begin + "SUMMARY:" + std::string(150, 'x') + "\r\n " + std::string(150, 'x') + "\r\n" + end,
            Verdict::PastBound },
        { "larger than the file may be", begin + "X-PAD:" + std::string(4096, 'x') + "\r\n" + end, Verdict::PastBound },
    };
    // A failed comparison names the verdicts.
    EXPECT_EQ(::testing::PrintToString(Verdict::PastBound), "PastBound");
    EXPECT_EQ(::testing::PrintToString(Verdict::NotACalendar), "NotACalendar");
    for (const auto& c : refused) {
        auto reading = services::detail::CalendarText::read(c.text, bounds);
        EXPECT_EQ(reading.verdict, c.verdict) << c.name;
        EXPECT_FALSE(reading.calendar) << c.name;
        EXPECT_FALSE(reading.problem.empty()) << c.name;
    }
}
