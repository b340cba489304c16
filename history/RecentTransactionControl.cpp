#include "history/RecentTransactionControl.h"

#include <optional>

#include "platform/base/Clock.h"
#include "platform/data/Context.h"
#include "platform/data/FetchRequest.h"
#include "platform/data/Predicate.h"

#include "history/RecentTransList.h"
#include "recurring/AutoTransactionController.h"
#include "store/StoreEvents.h"

namespace {

// When the account's next row dated after now comes due; nothing when it has none.
std::optional<base::Date> nextRowDue(const std::shared_ptr<AccountRecord>& account)
{
    auto context = account->context();
    if (!context)
        return std::nullopt;
    std::optional<base::Date> next;
    for (const char* entity : { "Income", "Expense" }) {
        data::FetchRequest request { entity };
        request.setPredicate(data::Predicate::format("account = %@ AND date > %@", { account, base::Clock::now() }));
        request.setSortDescriptors({ { "date", true } });
        request.setFetchLimit(1);
        base::Status error;
        auto rows = context->executeFetchEx(request, error);
        if (!rows.empty() && (!next || rows.front()->date("date") < *next))
            next = rows.front()->date("date");
    }
    return next;
}

RecentTransList::Snapshot build(const std::shared_ptr<AccountRecord>& account)
{
    RecentTransList::Snapshot snapshot;
    // Read first: a save made while the rows are read leaves the snapshot stale, never current.
    snapshot.storeSaves = StoreEvents::announcedSaves();
    snapshot.queue = std::make_shared<VlxCQueue>(RecentTransactionControl::kRecentLimit);
    for (const auto& row :
        AutoTransactionController().getRecentTransactionsForAccount(account, RecentTransactionControl::kRecentLimit))
        snapshot.queue->insert(row);
    snapshot.nextDue = nextRowDue(account);
    return snapshot;
}

} // namespace

std::shared_ptr<VlxCQueue> RecentTransactionControl::recentQueueForAccount(
    const std::shared_ptr<AccountRecord>& account) const
{
    if (!account)
        return nullptr;
    const auto accountId = account->text("accountId");
    auto snapshot = RecentTransList::getInstance().snapshot(accountId);
    const bool current = snapshot && snapshot->storeSaves == StoreEvents::announcedSaves()
        && !(snapshot->nextDue && !(base::Clock::now() < *snapshot->nextDue));
    if (current)
        return snapshot->queue;
    auto rebuilt = build(account);
    RecentTransList::getInstance().put(accountId, rebuilt);
    return rebuilt.queue;
}

void RecentTransactionControl::refreshRecentQueueForAccount(const std::shared_ptr<AccountRecord>& account) const
{
    loadRecentTransList({ account });
}

void RecentTransactionControl::loadRecentTransList(const std::vector<std::shared_ptr<AccountRecord>>& accounts) const
{
    for (const auto& account : accounts) {
        if (account)
            RecentTransList::getInstance().put(account->text("accountId"), build(account));
    }
}
