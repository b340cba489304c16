#include "platform/base/GlobalQueue.h"

#include <algorithm>

namespace base {

GlobalQueue::GlobalQueue(std::size_t threadCount)
    : threadCount_(std::max<std::size_t>(threadCount, 1))
{
}

GlobalQueue::~GlobalQueue()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

void GlobalQueue::async(std::function<void()> work)
{
    {
        std::lock_guard lock(mutex_);
        startThreadsIfNeeded();
        tasks_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void GlobalQueue::startThreadsIfNeeded()
{
    if (!threads_.empty())
        return;
    for (std::size_t i = 0; i < threadCount_; ++i)
        threads_.emplace_back([this] { workerLoop(); });
}

void GlobalQueue::workerLoop()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty())
                return; // stopping, and everything queued has run
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

} // namespace base
