#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "platform/base/NoDestructor.h"

#include "history/VlxCQueue.h"

// The process-wide registry of recent-transaction snapshots: account id → that account's
// queue of its newest rows, with what tells when it goes stale. A snapshot is filled before it
// is published with put() and replaced whole on each refresh. The map is guarded by a lock, so
// refreshes on a background queue and reads on the main thread may meet. Any thread.
//
// Readers that want the store as it is now go through RecentTransactionControl, which rebuilds
// a stale snapshot first.
class RecentTransList {
public:
    struct Snapshot {
        std::shared_ptr<VlxCQueue> queue;
        std::uint64_t storeSaves = 0; // StoreEvents::announcedSaves() when it was built
        std::optional<base::Date> nextDue; // when the account's next row dated ahead comes due
    };

    static RecentTransList& getInstance();

    // Stores the snapshot under the id, replacing any earlier one; nothing for an empty id.
    void put(const std::string& accountId, Snapshot snapshot);
    // The queue stored under the id, or nothing (never refreshed).
    std::shared_ptr<VlxCQueue> get(const std::string& accountId) const;
    // The whole snapshot stored under the id, or nothing.
    std::optional<Snapshot> snapshot(const std::string& accountId) const;
    // Forgets the account's snapshot (a deleted account).
    void remove(const std::string& accountId);

    // Forgets every snapshot, as at start-up (tests).
    void resetForTesting();

private:
    friend class base::NoDestructor<RecentTransList>; // made once, by getInstance()
    RecentTransList() = default;

    // Guarded by mutex_.
    mutable std::mutex mutex_;
    std::map<std::string, Snapshot> recentTransDic_;
};
