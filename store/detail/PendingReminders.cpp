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

    // Where an entry's row lives: its own context, another live one, or none (its store is
    // closed). Reads no object state, so takes no lock. Other contexts seen are kept in `others`
    // so that none is destroyed (joining its thread) while pendingMutex is held.
    enum class Owner { This, Other, Gone };
    Owner ownerOf(
        const Pending& entry, const data::Context& context, std::vector<std::shared_ptr<data::Context>>& others)
    {
        auto owner = entry.row->context();
        if (!owner)
            return Owner::Gone;
        if (owner.get() == &context)
            return Owner::This;
        others.push_back(std::move(owner));
        return Owner::Other;
    }

} // namespace

void PendingReminders::add(
    const std::shared_ptr<data::Object>& row, std::string eventIdentifier, services::EventSpan span)
{
    std::lock_guard lock(pendingMutex);
    pending.push_back({ row, std::move(eventIdentifier), span });
}

void PendingReminders::forgetSaved(const std::shared_ptr<data::Context>& context)
{
    if (!context)
        return;
    std::vector<std::shared_ptr<data::Context>> others;
    context->performAndWait([&] {
        std::lock_guard lock(pendingMutex);
        std::erase_if(pending, [&](const Pending& entry) {
            switch (ownerOf(entry, *context, others)) {
            case Owner::Gone:
                return true; // its store is closed; nothing to decide any more
            case Owner::Other:
                return false; // asking another context would take its lock under pendingMutex
            case Owner::This:
                break;
            }
            return !entry.row->isInserted();
        });
    });
}

void PendingReminders::removeRolledBack(const std::shared_ptr<data::Context>& context)
{
    if (!context)
        return;
    std::vector<Pending> undone;
    std::vector<std::shared_ptr<data::Context>> others;
    context->performAndWait([&] {
        std::lock_guard lock(pendingMutex);
        std::erase_if(pending, [&](const Pending& entry) {
            switch (ownerOf(entry, *context, others)) {
            case Owner::Gone:
                return true;
            case Owner::Other:
                return false;
            case Owner::This:
                break;
            }
            if (entry.row->isInserted())
                return false;
            // The rollback marks the rows it undid as deleted; saved rows are left alone.
            if (entry.row->isDeleted())
                undone.push_back(entry);
            return true;
        });
    });
    if (undone.empty())
        return;
    auto eventKit = VlxEventKit::sharedManager();
    if (!eventKit)
        return;
    for (const auto& entry : undone)
        eventKit->deleteEventWithIdentifier(entry.eventIdentifier, entry.span);
}

} // namespace store::detail
