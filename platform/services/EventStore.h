#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Status.h"

namespace services {

enum class RecurrenceFrequency { Daily, Weekly, Monthly, Yearly };

// How an event repeats: every `interval` days/weeks/months/years at the start's wall-clock time
// in the user's time zone, optionally on given days of the month (1..31), until an optional end.
// Without days of the month, a monthly or yearly series keeps the start's day and falls on the
// last day of a month that is too short (from 31 January: 28 February, 31 March, 30 April).
// `until` is the last day of the series: occurrences anywhere on that day (in the user's time
// zone) belong to it.
struct RecurrenceRule {
    RecurrenceFrequency frequency = RecurrenceFrequency::Daily;
    int interval = 1;
    std::vector<int> daysOfMonth;
    std::optional<base::Date> until;
};

// One calendar event. `identifier` is empty until the event is saved.
struct CalendarEvent {
    std::string identifier;
    std::string calendarIdentifier;
    std::string title;
    std::string notes;
    base::Date startDate;
    base::Date endDate;
    std::optional<double> alarmOffset; // seconds relative to the start (negative = before)
    std::optional<RecurrenceRule> recurrence;
    // Further occurrences the rule does not give (such as a first one at another time of day),
    // each one a start like `startDate`; the rule's end does not bound them.
    std::vector<base::Date> additionalStarts;
};

enum class EventSpan { ThisEvent, FutureEvents };

enum class CalendarAuthorization { NotDetermined, Denied, Authorized };

// The calendar store: events with one alarm and an optional recurrence, kept in the user's
// default calendar. The real store is an iCalendar file in the home folder; tests install a fake
// through setShared(). Any thread; calls are serialised inside.
class EventStore {
public:
    virtual ~EventStore() = default;

    // The installed store (the iCalendar store unless a test installed another).
    static EventStore& shared();
    static void setShared(std::shared_ptr<EventStore> store);

    virtual CalendarAuthorization authorizationStatus() const = 0;
    // Asks for access once; the answer is kept. `completion(granted)` is called on the main queue.
    virtual void requestAccess(std::function<void(bool granted)> completion) = 0;

    virtual std::string defaultCalendarIdentifier() const = 0;

    // Saves (inserts or replaces) the event; on success fills `event.identifier`.
    [[nodiscard]] virtual base::Status saveEvent(CalendarEvent& event, EventSpan span) = 0;
    virtual std::optional<CalendarEvent> eventWithIdentifier(const std::string& identifier) const = 0;
    [[nodiscard]] virtual base::Status removeEvent(const std::string& identifier, EventSpan span) = 0;
};

} // namespace services
