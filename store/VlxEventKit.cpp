#include "store/VlxEventKit.h"

#include <mutex>

#include "platform/base/Log.h"
#include "platform/services/IcsEventStore.h"

#include "store/PurseAppModel.h"

namespace {

// Guards `instance`: the access answer may arrive on another thread than the callers'.
std::mutex instanceMutex;
std::shared_ptr<VlxEventKit> instance;

std::shared_ptr<VlxEventKit> currentInstance()
{
    std::lock_guard lock(instanceMutex);
    return instance;
}

void createInstanceIfMissing()
{
    auto calendar = services::EventStore::shared().defaultCalendarIdentifier();
    std::lock_guard lock(instanceMutex);
    if (!instance)
        instance = std::make_shared<VlxEventKit>(std::move(calendar));
}

} // namespace

VlxEventKit::VlxEventKit(std::string defaultCalendar)
    : defaultCalendar_(std::move(defaultCalendar))
{
}

std::shared_ptr<VlxEventKit> VlxEventKit::sharedManager()
{
    if (auto existing = currentInstance())
        return existing;
    auto& store = services::EventStore::shared();
    if (store.authorizationStatus() == services::CalendarAuthorization::Authorized) {
        createInstanceIfMissing();
        return currentInstance();
    }
    store.requestAccess([](bool granted) {
        if (granted)
            createInstanceIfMissing();
    });
    return currentInstance();
}

std::string VlxEventKit::noAccessMessage()
{
    return "Calendar access has not been granted";
}

void VlxEventKit::resetForTesting()
{
    std::lock_guard lock(instanceMutex);
    instance.reset();
}

services::CalendarEvent VlxEventKit::getNewEventForDefaultStore() const
{
    services::CalendarEvent event;
    event.calendarIdentifier = defaultCalendar_;
    return event;
}

base::Status VlxEventKit::saveEvent(services::CalendarEvent& event, services::EventSpan span)
{
    auto status = services::EventStore::shared().saveEvent(event, span);
    if (!status.isOk())
        base::log("Could not save the calendar event \"" + event.title + "\": " + status.message());
    return status;
}

std::optional<services::CalendarEvent> VlxEventKit::getEventWithIdentifier(const std::string& identifier) const
{
    if (identifier.empty())
        return std::nullopt;
    return services::EventStore::shared().eventWithIdentifier(identifier);
}

bool VlxEventKit::deleteEventWithIdentifier(const std::string& identifier, services::EventSpan span)
{
    if (!getEventWithIdentifier(identifier))
        return false;
    return services::EventStore::shared().removeEvent(identifier, span).isOk();
}

void VlxEventKit::installTextBound()
{
    services::IcsEventStore::setMaxTextBytes(PurseAppModel::kMaxTextBytes + kAddedToATextBytes);
}
