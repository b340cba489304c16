#include "platform/services/FakeEventStore.h"

namespace services {

FakeEventStore::FakeEventStore(Answer answer)
    : answer_(answer)
{
}

void FakeEventStore::decideAccess()
{
    std::lock_guard lock(mutex_);
    status_ = answer_ == Answer::Grant ? CalendarAuthorization::Authorized : CalendarAuthorization::Denied;
}

void FakeEventStore::setFailsSaves(bool fails)
{
    std::lock_guard lock(mutex_);
    failsSaves_ = fails;
}

void FakeEventStore::setFailsRemovals(bool fails)
{
    std::lock_guard lock(mutex_);
    failsRemovals_ = fails;
}

std::vector<CalendarEvent> FakeEventStore::events() const
{
    std::lock_guard lock(mutex_);
    std::vector<CalendarEvent> result;
    for (const auto& [identifier, event] : events_)
        result.push_back(event);
    return result;
}

std::vector<EventSpan> FakeEventStore::saveSpans() const
{
    std::lock_guard lock(mutex_);
    return saveSpans_;
}

std::vector<FakeEventStore::Removal> FakeEventStore::removals() const
{
    std::lock_guard lock(mutex_);
    return removals_;
}

CalendarAuthorization FakeEventStore::authorizationStatus() const
{
    std::lock_guard lock(mutex_);
    return status_;
}

void FakeEventStore::requestAccess(std::function<void(bool granted)> completion)
{
    decideAccess();
    if (completion)
        completion(answer_ == Answer::Grant);
}

std::string FakeEventStore::defaultCalendarIdentifier() const
{
    return "fake-calendar";
}

base::Status FakeEventStore::saveEvent(CalendarEvent& event, EventSpan span)
{
    std::lock_guard lock(mutex_);
    if (status_ != CalendarAuthorization::Authorized)
        return base::Status::other("Calendar access has not been granted");
    if (failsSaves_)
        return base::Status::other("The calendar could not be saved (told to fail)");
    CalendarEvent stored = event;
    if (stored.identifier.empty())
        stored.identifier = "fake-event-" + std::to_string(nextIdentifier_++);
    if (stored.calendarIdentifier.empty())
        stored.calendarIdentifier = "fake-calendar";
    events_[stored.identifier] = stored;
    saveSpans_.push_back(span);
    event.identifier = stored.identifier;
    event.calendarIdentifier = stored.calendarIdentifier;
    return base::Status::ok();
}

std::optional<CalendarEvent> FakeEventStore::eventWithIdentifier(const std::string& identifier) const
{
    std::lock_guard lock(mutex_);
    auto found = events_.find(identifier);
    if (found == events_.end())
        return std::nullopt;
    return found->second;
}

base::Status FakeEventStore::removeEvent(const std::string& identifier, EventSpan span)
{
    std::lock_guard lock(mutex_);
    removals_.push_back({ identifier, span });
    if (failsRemovals_)
        return base::Status::other("The event could not be removed (told to fail)");
    if (events_.erase(identifier) == 0)
        return base::Status::other("No event with identifier \"" + identifier + "\"");
    return base::Status::ok();
}

} // namespace services
