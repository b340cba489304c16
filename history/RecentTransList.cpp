#include "history/RecentTransList.h"

#include "platform/base/NoDestructor.h"

RecentTransList& RecentTransList::getInstance()
{
    static base::NoDestructor<RecentTransList> instance;
    return *instance;
}

void RecentTransList::put(const std::string& accountId, Snapshot snapshot)
{
    if (accountId.empty())
        return;
    std::lock_guard lock(mutex_);
    recentTransDic_[accountId] = std::move(snapshot);
}

std::shared_ptr<VlxCQueue> RecentTransList::get(const std::string& accountId) const
{
    std::lock_guard lock(mutex_);
    auto found = recentTransDic_.find(accountId);
    return found == recentTransDic_.end() ? nullptr : found->second.queue;
}

std::optional<RecentTransList::Snapshot> RecentTransList::snapshot(const std::string& accountId) const
{
    std::lock_guard lock(mutex_);
    auto found = recentTransDic_.find(accountId);
    if (found == recentTransDic_.end())
        return std::nullopt;
    return found->second;
}

void RecentTransList::remove(const std::string& accountId)
{
    std::lock_guard lock(mutex_);
    recentTransDic_.erase(accountId);
}

void RecentTransList::resetForTesting()
{
    std::lock_guard lock(mutex_);
    recentTransDic_.clear();
}
