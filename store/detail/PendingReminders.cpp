#include "store/detail/PendingReminders.h"

#include <mutex>
#include <vector>

#include "store/VlxEventKit.h"

namespace store::detail {

namespace {

    struct Pending {
        std::shared_ptr<data::Object> row; // kept alive until its fate is known
        std::string eventIdentifier;
        services::EventSpan span;
    };

    std::mutex pendingMutex;
    std::vector<Pending> pending; // guarded by pendingMutex

} // namespace

void PendingReminders::add(
    const std::shared_ptr<data::Object>& row, std::string eventIdentifier, services::EventSpan span)
{
    std::lock_guard lock(pendingMutex);
    pending.push_back({ row, std::move(eventIdentifier), span });
}

void PendingReminders::forgetSaved()
{
    std::lock_guard lock(pendingMutex);
    std::erase_if(pending, [](const Pending& entry) { return !entry.row->isInserted() || !entry.row->context(); });
}

void PendingReminders::removeRolledBack()
{
    std::vector<Pending> undone;
    {
        std::lock_guard lock(pendingMutex);
        std::erase_if(pending, [&](const Pending& entry) {
            if (!entry.row->context())
                return true; // its store is closed; nothing to decide any more
            if (entry.row->isInserted())
                return false;
            // The rollback marks the rows it undid as deleted; saved rows are left alone.
            if (entry.row->isDeleted())
                undone.push_back(entry);
            return true;
        });
    }
    if (undone.empty())
        return;
    auto eventKit = VlxEventKit::sharedManager();
    if (!eventKit)
        return;
    for (const auto& entry : undone)
        eventKit->deleteEventWithIdentifier(entry.eventIdentifier, entry.span);
}

} // namespace store::detail
