#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace base {

// A small pool of background threads for work that must stay off the main thread (saving,
// exporting, backups). Closures start in the order they were added and may run at the same time
// as each other. Any thread. The threads start on first use; the destructor lets queued work
// finish, then joins them.
class GlobalQueue {
public:
    explicit GlobalQueue(std::size_t threadCount);
    ~GlobalQueue();
    GlobalQueue(const GlobalQueue&) = delete;
    GlobalQueue& operator=(const GlobalQueue&) = delete;

    void async(std::function<void()> work);

    std::size_t threadCount() const { return threadCount_; }

private:
    void startThreadsIfNeeded(); // mutex_ held
    void workerLoop();

    const std::size_t threadCount_;

    // Guarded by mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

} // namespace base
