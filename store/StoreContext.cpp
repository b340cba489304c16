#include "store/StoreContext.h"

#include <mutex>

#include "store/StoreEvents.h"

namespace {

std::mutex contextMutex;
std::shared_ptr<data::Context> sharedContext; // guarded by contextMutex

} // namespace

std::shared_ptr<data::Context> StoreContext::get()
{
    std::lock_guard lock(contextMutex);
    return sharedContext;
}

void StoreContext::set(std::shared_ptr<data::Context> context)
{
    StoreEvents::announceStoreChanges();
    std::lock_guard lock(contextMutex);
    sharedContext = std::move(context);
}
