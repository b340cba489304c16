#include "history/screens/RecentList.h"

#include "history/RecentTransList.h"
#include "interface/AppFrame.h"
#include "platform/base/Localization.h"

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
    auto queue = RecentTransList::getInstance().get(account->text("accountId"));
    return queue ? historyRowsFrom(queue->getAll()) : std::vector<HistoryRow> {};
}

} // namespace recentlist
