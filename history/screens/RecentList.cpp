#include "history/screens/RecentList.h"

#include "platform/base/Localization.h"

#include "history/RecentTransactionControl.h"
#include "interface/AppFrame.h"

namespace recentlist {

std::string title()
{
    return base::L("Recent");
}

std::string emptyListText()
{
    return base::L("No Recent Transactions available");
}

std::vector<HistoryRow> defaultAccountRows(const std::weak_ptr<AppFrame>& root)
{
    auto frame = root.lock();
    auto account = frame ? frame->defaultAccount() : nullptr;
    if (!account)
        return {};
    // Rebuilt from the store when a save was announced since it was made.
    auto queue = RecentTransactionControl().recentQueueForAccount(account);
    return queue ? historyRowsFrom(queue->getAll()) : std::vector<HistoryRow> {};
}

} // namespace recentlist
