#pragma once

#include <atomic>
#include <mutex>

namespace data::detail {

// The context's lock: a recursive mutex that also tells how many threads are waiting for it, so
// that a thread that keeps taking it again (a worker waiting for another program's write lock) can
// step aside until they have had their turn. A plain mutex is not fair: on a busy machine the
// worker would take it back before the woken window thread ran.
class ContextMutex {
public:
    void lock()
    {
        waiting_.fetch_add(1, std::memory_order_relaxed);
        mutex_.lock();
        waiting_.fetch_sub(1, std::memory_order_relaxed);
    }
    bool try_lock() { return mutex_.try_lock(); }
    void unlock() { mutex_.unlock(); }

    // Threads blocked in lock() at this moment.
    int waiting() const { return waiting_.load(std::memory_order_relaxed); }

private:
    std::recursive_mutex mutex_;
    std::atomic<int> waiting_ { 0 };
};

} // namespace data::detail
