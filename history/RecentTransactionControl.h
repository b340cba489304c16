#pragma once

#include <memory>
#include <vector>

#include "store/PurseAppModel.h"

// Rebuilds an account's recent-transactions snapshot from the store: its ten newest incomes and
// expenses dated up to now, newest first, published in RecentTransList. Called after every save
// of a new or edited transaction (installed as the store's refresher by
// installAsStoreRefresher()), after deletions, resets and transfers, and by the 2-second sync
// for the default account. Made per use; holds nothing. Any thread.
class RecentTransactionControl {
public:
    static constexpr int kRecentLimit = 10;

    void refreshRecentQueueForAccount(const std::shared_ptr<AccountRecord>& account) const;
    void loadRecentTransList(const std::vector<std::shared_ptr<AccountRecord>>& accounts) const;

    // Makes the store refresh the snapshot after each successful save of a transaction.
    static void installAsStoreRefresher();
};
