#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/data/Object.h"

// A fixed-capacity first-in-first-out queue of transaction rows (a circular buffer of n + 1
// slots, one always empty): inserting into a full queue first drops the oldest element.
//
// The rows are the store's live objects, so an edit shows through at once. A row deleted from
// the store is left out of getAll() from then on, so readers never see a row that is gone.
// Every member takes the queue's lock; any thread.
class VlxCQueue {
public:
    // Requires: size >= 1.
    explicit VlxCQueue(int size);

    // Appends the row (dropping the oldest when full); always true.
    bool insert(std::shared_ptr<data::Object> row);
    // The oldest row, which leaves the queue; nothing when empty.
    std::shared_ptr<data::Object> remove();
    // The rows oldest first, without the ones deleted from the store since.
    std::vector<std::shared_ptr<data::Object>> getAll() const;

    int next(int position) const { return (position + 1) % (queueSize_ + 1); }
    int end() const;
    int queueSize() const { return queueSize_; }

private:
    std::shared_ptr<data::Object> removeLocked();

    const int queueSize_;
    // Guarded by mutex_.
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<data::Object>> queue_; // n + 1 slots
    int rear_ = 0; // where the next element goes
    int front_ = 0; // the oldest element
};
