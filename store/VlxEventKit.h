#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/EventStore.h"

// The one wrapper around the calendar store that transaction and template reminders go through.
// It exists only once calendar access has been granted: until then sharedManager() answers
// nothing and callers store their rows without a reminder. Any thread.
class VlxEventKit {
public:
    // The wrapper, or nothing while calendar access is not granted. Each call asks the calendar
    // store for access (the user is asked once; later answers come from the stored decision);
    // a grant creates the wrapper, so a later call answers it. When access was granted before,
    // the wrapper is created at once.
    static std::shared_ptr<VlxEventKit> sharedManager();

    // The default calendar for new events, read once when the wrapper was made.
    const std::string& defaultCalendar() const { return defaultCalendar_; }

    // A new, unsaved event in the default calendar.
    services::CalendarEvent getNewEventForDefaultStore() const;

    // Saves the event for this occurrence only or for future ones too; on success the event's
    // identifier is filled in. Answers whether the store kept it, and why not; a failure is logged.
    [[nodiscard]] base::Status saveEvent(services::CalendarEvent& event, services::EventSpan span);

    std::optional<services::CalendarEvent> getEventWithIdentifier(const std::string& identifier) const;

    // Removes the event (this occurrence, or with its future occurrences). An identifier that
    // finds no event, the empty one included, removes nothing and answers false.
    bool deleteEventWithIdentifier(
        const std::string& identifier, services::EventSpan span = services::EventSpan::ThisEvent);

    // Why a reminder is not made while there is no wrapper.
    static std::string noAccessMessage();

    // What the app adds to a text of its own in a reminder (the notes' "- by Tallibo"), with room
    // to spare.
    static constexpr std::size_t kAddedToATextBytes = 1024;
    // Bounds the calendar's titles and notes to the store's bound of a text
    // (PurseAppModel::kMaxTextBytes) and what the app adds to one, so that every reminder of a
    // text the store keeps fits, and the calendar's reader takes the lines it is written with.
    // Once at the start, before any reminder is made or read.
    static void installTextBound();

    // Forgets the wrapper, so that the next sharedManager() asks again. For tests only.
    static void resetForTesting();

    explicit VlxEventKit(std::string defaultCalendar);

private:
    const std::string defaultCalendar_;
};
