#pragma once

#include <atomic>
#include <mutex>

namespace data::detail {

// The context's lock: a recursive mutex that also tells how many threads are waiting for it, so
// that a thread that keeps taking it again (a worker waiting for another program's write lock) can
// step aside until they have had their turn. A plain mutex is not fair: on a busy machine the
// worker would take it back before the woken window thread ran.
//
// A thread that holds it, at any depth, can let go of every level for a wait that must not keep
// others waiting (unlockAll()), and take them all back afterwards (relock()).
class ContextMutex {
public:
    void lock()
    {
        waiting_.fetch_add(1, std::memory_order_relaxed);
        mutex_.lock();
        waiting_.fetch_sub(1, std::memory_order_relaxed);
        ++depth_;
    }
    bool try_lock()
    {
        if (!mutex_.try_lock())
            return false;
        ++depth_;
        return true;
    }
    void unlock()
    {
        --depth_;
        mutex_.unlock();
    }

    // Lets go of every level the calling thread holds, and answers how many, for relock().
    // Requires: the calling thread holds the lock.
    [[nodiscard]] int unlockAll()
    {
        const int levels = depth_;
        depth_ = 0;
        for (int i = 0; i < levels; ++i)
            mutex_.unlock();
        return levels;
    }
    // Takes `levels` levels again, as unlockAll() answered them.
    void relock(int levels)
    {
        for (int i = 0; i < levels; ++i)
            lock();
    }

    // Threads blocked in lock() at this moment.
    int waiting() const { return waiting_.load(std::memory_order_relaxed); }

private:
    std::recursive_mutex mutex_;
    std::atomic<int> waiting_ { 0 };
    int depth_ = 0; // the levels the holding thread holds; touched only by it, under the lock
};

} // namespace data::detail
