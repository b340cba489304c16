#pragma once

#include <functional>
#include <memory>

#include "store/PurseAppModel.h"

// How the store tells the subsystems above it that something changed, without knowing them.
//
// Every save of the store's context (StoreContext) that changes rows (a transaction saved or
// deleted, a recurring catch-up, a restore, any other edit) is announced by one post of
// kStoreDidChangeNotificationName on base::NotificationCenter::defaultCenter(), on the main
// thread, soon after the save; saves close together (the slices of a catch-up) give one post.
// Screens that show store figures redraw on it.
//
// The dashboard and history subsystem also installs the refresh of an account's
// recent-transactions queue; the store calls it after every successful save of a new or edited
// transaction. Any thread; a hook runs on the thread of the save.
class StoreEvents {
public:
    static constexpr const char* kStoreDidChangeNotificationName = "StoreDidChangeNotification";

    // From now on, saves of the store's context are announced (see above). StoreContext::set
    // calls it; calls after the first do nothing.
    static void announceStoreChanges();

    using AccountHook = std::function<void(const std::shared_ptr<AccountRecord>&)>;

    static void setRecentQueueRefresher(AccountHook refresher);
    // Runs the installed refresher, if any, for the account (nothing for no account).
    static void refreshRecentQueueForAccount(const std::shared_ptr<AccountRecord>& account);
};
