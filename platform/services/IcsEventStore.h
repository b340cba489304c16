#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>

#include "platform/services/EventStore.h"

namespace services {

// The real calendar store: one iCalendar file, "Calendar/Tallibo.ics" in the home folder, that
// any calendar program can read. Each operation reads the file afresh and writes it back whole
// (temporary file, then rename, mode 0600), so edits made by another program are kept. The write
// is made on the writer's thread (detail::writeFile), so that the main thread never waits for the
// disk: until it is made, the operations read the calendar as it was asked to be written, and a
// calendar the file already holds is not written again. Called on the main thread a save returns
// before the write, whose failure is logged and posted (base::WriterQueue); on any other thread it
// answers the write's outcome. Times are
// kept to the second, in the user's time zone (TZID with the zone's VTIMEZONE in the file, so
// every reader repeats at the same wall-clock time across daylight-saving changes); in UTC when
// libical has no rules for the zone. An event that takes no time is written without an end.
//
// The file holds the app's own reminders, and the store keeps it within bounds that fit them:
// kMaxEvents events, texts (titles, notes) of maxTextBytes(), kMaxFileBytes in all, components
// nested no deeper than an event's alarm needs, with room to spare. The file is read as text in
// one pass, without recursion, and libical parses only the events read or changed, so a save
// costs a read and a write of the file, whatever it holds. A file past a bound, or one that is
// there but cannot be taken (a folder, a pipe, unreadable), is none of the store's: it is set
// aside (base::SetAside, as damaged settings are: only the newest few stay), a new calendar is started,
// and kCalendarSetAsideNotification tells whoever shows it to the user. A save that would take
// the file past a bound is refused, so the store never writes a file its reader would set aside.
// A file that is no calendar at all is never overwritten: saves and removals fail.
//
// The event handed out by eventWithIdentifier() stands for its whole series and starts at the
// series' first occurrence. Saving replaces the series under either span. Removing with
// EventSpan::ThisEvent drops only that first occurrence (the series then starts at its next one,
// or goes when there is none); EventSpan::FutureEvents removes the series.
//
// Access: on this platform nobody else guards the calendar, so the store asks the optional
// prompt given at construction (no prompt grants) the first time, and keeps the answer in
// "Calendar/Access" for later runs; an answer that cannot be read is set aside and asked again,
// never written over. Saving needs access. Any thread; calls are serialised.
class IcsEventStore : public EventStore {
public:
    using AccessPrompt = std::function<bool()>;

    static constexpr const char* kCalendarIdentifier = "Tallibo";

    // The bounds of the file (see above); a save at the bounds takes a read and a write of
    // kMaxFileBytes.
    static constexpr std::size_t kMaxEvents = 10000;
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

    // The longest title or notes the calendar keeps (and so the longest line it reads): the
    // program that writes it bounds its texts and passes that bound, with what it adds to a text
    // in an event, once at its start. 0 bounds no text but by the file's size (the default).
    static void setMaxTextBytes(std::size_t bytes);
    static std::size_t maxTextBytes();

    // Posted through base::NotificationCenter's default center, on the thread of the call that
    // found it, when a calendar file was set aside and a new one started; its userInfo holds
    // "file" (where the old file went), "problem" (why, in plain words) and "removed" (an array of
    // the older calendars set aside that went to keep their number and size bounded, base::SetAside).
    static constexpr const char* kCalendarSetAsideNotification = "IcsEventStoreCalendarSetAside";

    explicit IcsEventStore(AccessPrompt prompt = {});

    static std::filesystem::path calendarFile();

    // Every event of the file, ordered by start. Used to find alarms that fall due.
    std::vector<CalendarEvent> events() const;

    CalendarAuthorization authorizationStatus() const override;
    void requestAccess(std::function<void(bool granted)> completion) override;
    std::string defaultCalendarIdentifier() const override;
    [[nodiscard]] base::Status saveEvent(CalendarEvent& event, EventSpan span) override;
    std::optional<CalendarEvent> eventWithIdentifier(const std::string& identifier) const override;
    [[nodiscard]] base::Status removeEvent(const std::string& identifier, EventSpan span) override;

private:
    const AccessPrompt prompt_;
    mutable std::mutex mutex_; // serialises every read-modify-write of the file
};

// The start of every occurrence of `event` in [from, to), in order; at most `limit` of them,
// repeated in the user's time zone as the file is. A one-off event has at most one. Used to
// schedule alarms of repeating events.
std::vector<base::Date> occurrenceStarts(
    const CalendarEvent& event, base::Date from, base::Date to, size_t limit = 1000);

} // namespace services
