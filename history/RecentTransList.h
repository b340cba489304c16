#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "history/VlxCQueue.h"

// The process-wide registry of recent-transaction snapshots: account id → that account's
// queue of its newest rows. A snapshot is filled before it is published with put() and
// replaced whole on each refresh. The map is guarded by a lock, so refreshes on the sync's
// background queue and reads on the main thread may meet. Any thread.
class RecentTransList {
public:
    static RecentTransList& getInstance();

    // Stores the queue under the id, replacing any earlier one; nothing for an empty id.
    void put(const std::string& accountId, std::shared_ptr<VlxCQueue> queue);
    // The queue stored under the id, or nothing (never refreshed).
    std::shared_ptr<VlxCQueue> get(const std::string& accountId) const;
    // Forgets the account's snapshot (a deleted account).
    void remove(const std::string& accountId);

    // Forgets every snapshot, as at start-up (tests).
    void resetForTesting();

private:
    RecentTransList() = default;

    // Guarded by mutex_.
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<VlxCQueue>> recentTransDic_;
};
