#include "store/StoreEvents.h"

#include <mutex>

namespace {

std::mutex hookMutex;
StoreEvents::AccountHook recentQueueRefresher; // guarded by hookMutex

} // namespace

void StoreEvents::setRecentQueueRefresher(AccountHook refresher)
{
    std::lock_guard lock(hookMutex);
    recentQueueRefresher = std::move(refresher);
}

void StoreEvents::refreshRecentQueueForAccount(const std::shared_ptr<AccountRecord>& account)
{
    AccountHook refresher;
    {
        std::lock_guard lock(hookMutex);
        refresher = recentQueueRefresher;
    }
    if (refresher && account)
        refresher(account);
}
