#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Status.h"

#include "store/PurseAppModel.h"

class AppFrame;

// Holds the account switcher's list of accounts (by name) and writes the app's default account.
// One instance for the process, made on first use; the app frame is handed over at launch and
// again by each switcher. Main thread.
class AccountSelectionManager {
public:
    static AccountSelectionManager& instance();

    void setRootViewController(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }
    // The held list; loaded first when none is held yet.
    const std::vector<std::shared_ptr<AccountRecord>>& accountList();
    // Replaces the list by every account, sorted by name.
    void loadAccountList();
    std::shared_ptr<AccountRecord> getDefaultAccount() const;
    // Makes the account the only default account in one save, on a worker (AppCentral), and once
    // it is saved settles the frame's default again and calls `done` on the main thread; a failed
    // save changes nothing and says why.
    void setDefaultAccount(
        const std::shared_ptr<AccountRecord>& account, std::function<void(const base::Status&)> done);

    // Forgets the list and the frame (tests).
    void reset();

private:
    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::vector<std::shared_ptr<AccountRecord>> accountsArr_;
    bool loaded_ = false;
};
