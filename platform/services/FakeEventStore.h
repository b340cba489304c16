#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/EventStore.h"

namespace services {

// An in-memory calendar for tests: install it with EventStore::setShared(). It answers the
// access request as told (granted or refused) and calls the completion at once on the calling
// thread, so tests need no run loop. Saves and removals can be told to fail, and every call is
// recorded so a test can check the spans it was given. Any thread.
class FakeEventStore : public EventStore {
public:
    enum class Answer { Grant, Refuse };

    struct Removal {
        std::string identifier;
        EventSpan span;
    };

    explicit FakeEventStore(Answer answer = Answer::Grant);

    // As if access had been asked for before: the status is Authorized (Grant) or Denied.
    void decideAccess();

    void setFailsSaves(bool fails);
    void setFailsRemovals(bool fails);

    // Every event held, ordered by identifier.
    std::vector<CalendarEvent> events() const;
    // The span of every successful save, in order.
    std::vector<EventSpan> saveSpans() const;
    // Every removal asked for (found or not), in order.
    std::vector<Removal> removals() const;

    CalendarAuthorization authorizationStatus() const override;
    void requestAccess(std::function<void(bool granted)> completion) override;
    std::string defaultCalendarIdentifier() const override;
    [[nodiscard]] base::Status saveEvent(CalendarEvent& event, EventSpan span) override;
    std::optional<CalendarEvent> eventWithIdentifier(const std::string& identifier) const override;
    [[nodiscard]] base::Status removeEvent(const std::string& identifier, EventSpan span) override;

private:
    const Answer answer_;

    // Guarded by mutex_.
    mutable std::mutex mutex_;
    CalendarAuthorization status_ = CalendarAuthorization::NotDetermined;
    bool failsSaves_ = false;
    bool failsRemovals_ = false;
    int nextIdentifier_ = 1;
    std::map<std::string, CalendarEvent> events_;
    std::vector<EventSpan> saveSpans_;
    std::vector<Removal> removals_;
};

} // namespace services
