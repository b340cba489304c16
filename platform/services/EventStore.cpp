#include "platform/services/EventStore.h"

#include <mutex>
#include <vector>

#include "platform/base/NoDestructor.h"
#include "platform/services/IcsEventStore.h"

namespace services {

namespace {

    struct SharedStore {
        std::mutex mutex;
        std::shared_ptr<EventStore> current; // guarded by mutex
        // Stores replaced by setShared() stay alive for the rest of the process, so a reference
        // handed out by shared() before the swap never dangles.
        std::vector<std::shared_ptr<EventStore>> retired; // guarded by mutex
    };

    SharedStore& sharedStore()
    {
        static base::NoDestructor<SharedStore> store;
        return *store;
    }

} // namespace

EventStore& EventStore::shared()
{
    auto& shared = sharedStore();
    std::lock_guard lock(shared.mutex);
    if (!shared.current)
        shared.current = std::make_shared<IcsEventStore>();
    return *shared.current;
}

void EventStore::setShared(std::shared_ptr<EventStore> store)
{
    auto& shared = sharedStore();
    std::lock_guard lock(shared.mutex);
    if (shared.current)
        shared.retired.push_back(std::move(shared.current));
    shared.current = std::move(store);
}

} // namespace services
