#include "platform/base/WriterQueue.h"

#include <algorithm>

#include "platform/base/NoDestructor.h"

namespace base {

WriterQueue& WriterQueue::shared()
{
    // Never destroyed: the program may still queue a write while it exits.
    static NoDestructor<WriterQueue> queue;
    return *queue;
}

WriterQueue::~WriterQueue()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void WriterQueue::schedule(const void* key, std::function<void()> work)
{
    {
        std::lock_guard lock(mutex_);
        startThreadIfNeeded();
        auto found
            = std::find_if(waiting_.begin(), waiting_.end(), [key](const Entry& entry) { return entry.key == key; });
        if (found != waiting_.end()) {
            found->work = std::move(work);
            return;
        }
        waiting_.push_back({ key, std::move(work) });
    }
    wake_.notify_one();
}

bool WriterQueue::flush(std::chrono::milliseconds bound)
{
    std::unique_lock lock(mutex_);
    return done_.wait_for(lock, bound, [this] { return waiting_.empty() && !busy_; });
}

void WriterQueue::withdraw(const void* key)
{
    std::unique_lock lock(mutex_);
    std::erase_if(waiting_, [key](const Entry& entry) { return entry.key == key; });
    done_.wait(lock, [this, key] { return !busy_ || running_ != key; });
}

bool WriterQueue::isBusy() const
{
    std::lock_guard lock(mutex_);
    return busy_ || !waiting_.empty();
}

void WriterQueue::startThreadIfNeeded()
{
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
}

void WriterQueue::run()
{
    for (;;) {
        Entry entry;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty())
                return; // stopping, and everything queued has been written
            entry = std::move(waiting_.front());
            waiting_.pop_front();
            running_ = entry.key;
            busy_ = true;
        }
        entry.work();
        {
            std::lock_guard lock(mutex_);
            running_ = nullptr;
            busy_ = false;
        }
        done_.notify_all();
    }
}

} // namespace base
