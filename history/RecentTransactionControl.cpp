#include "history/RecentTransactionControl.h"

#include "history/RecentTransList.h"
#include "recurring/AutoTransactionController.h"
#include "store/StoreEvents.h"

void RecentTransactionControl::refreshRecentQueueForAccount(const std::shared_ptr<AccountRecord>& account) const
{
    loadRecentTransList({ account });
}

void RecentTransactionControl::loadRecentTransList(const std::vector<std::shared_ptr<AccountRecord>>& accounts) const
{
    AutoTransactionController controller;
    for (const auto& account : accounts) {
        if (!account)
            continue;
        auto queue = std::make_shared<VlxCQueue>(kRecentLimit);
        for (const auto& row : controller.getRecentTransactionsForAccount(account, kRecentLimit))
            queue->insert(row);
        RecentTransList::getInstance().put(account->text("accountId"), std::move(queue));
    }
}

void RecentTransactionControl::installAsStoreRefresher()
{
    StoreEvents::setRecentQueueRefresher([](const std::shared_ptr<AccountRecord>& account) {
        RecentTransactionControl().refreshRecentQueueForAccount(account);
    });
}
