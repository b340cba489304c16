#pragma once

#include <memory>
#include <vector>

#include "history/VlxCQueue.h"
#include "store/PurseAppModel.h"

// Builds an account's recent-transactions snapshot from the store: its ten newest incomes and
// expenses dated up to now, newest first, published in RecentTransList.
//
// The snapshots follow the store by themselves: recentQueueForAccount() rebuilds one that the
// store's changes left behind, whoever made them (a form, History, a transfer, a reset, a
// recurring catch-up, a restore), before it answers. Nothing needs to refresh a snapshot after
// a save. Made per use; holds nothing. Any thread.
class RecentTransactionControl {
public:
    static constexpr int kRecentLimit = 10;

    // The account's snapshot as the store holds it now: the published one, rebuilt first when
    // the store announced a save since it was built (StoreEvents::announcedSaves), when a row
    // of the account dated ahead has come due since, or when there is none. Nothing for no
    // account.
    std::shared_ptr<VlxCQueue> recentQueueForAccount(const std::shared_ptr<AccountRecord>& account) const;

    // Builds and publishes the snapshot of the account, or of each of the accounts, now.
    void refreshRecentQueueForAccount(const std::shared_ptr<AccountRecord>& account) const;
    void loadRecentTransList(const std::vector<std::shared_ptr<AccountRecord>>& accounts) const;
};
