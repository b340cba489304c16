#pragma once

#include <functional>
#include <memory>

#include "store/PurseAppModel.h"

// Hooks through which the store tells the subsystems above it that something changed, without
// knowing them. The dashboard and history subsystem installs the refresh of an account's
// recent-transactions queue; the store calls it after every successful save of a new or edited
// transaction. Any thread; a hook runs on the thread of the save.
class StoreEvents {
public:
    using AccountHook = std::function<void(const std::shared_ptr<AccountRecord>&)>;

    static void setRecentQueueRefresher(AccountHook refresher);
    // Runs the installed refresher, if any, for the account (nothing for no account).
    static void refreshRecentQueueForAccount(const std::shared_ptr<AccountRecord>& account);
};
