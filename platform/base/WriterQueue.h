#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace base {

// One background thread that writes small files (settings, the widget's shared data) for the
// rest of the program, so that the window never waits on a slow disk. Writes run one at a time,
// in the order they were first asked for.
//
// Work is queued under a key, the object whose file it writes. Work for a key that is still
// waiting is replaced by the newer work and keeps its place: a burst of changes to one file
// costs one write, of the newest content. Work queued while the key's earlier work runs waits
// its turn behind it, so a write already under way is always followed by one more that reads
// the newest values.
//
// Any thread. The shared queue lives for the whole program; a queue of one's own finishes its
// work before its destructor returns.
class WriterQueue {
public:
    static WriterQueue& shared();

    // Posted on NotificationCenter::defaultCenter(), on the queue's thread, by the shared queue's
    // writers (Defaults, QueuedFiles) when a write failed: userInfo "file" (the path), "problem"
    // (what failed, for the log) and "kind" (the failure's base::Status::Kind as an integer), so
    // that the program can tell the user that something was not kept.
    static constexpr const char* kWriteFailedNotification = "WriterQueueWriteFailedNotification";

    WriterQueue() = default;
    ~WriterQueue();
    WriterQueue(const WriterQueue&) = delete;
    WriterQueue& operator=(const WriterQueue&) = delete;

    // Queues `work` under `key` (see above).
    void schedule(const void* key, std::function<void()> work);

    // Waits until nothing is queued or running, for at most `bound`. Answers whether the queue
    // came to rest in that time. Requires: not called from the queue's own work.
    [[nodiscard]] bool flush(std::chrono::milliseconds bound);

    // Takes back the work of `key` that has not started, and waits for the key's running work to
    // end: after it, nothing of `key` runs. For an owner about to be destroyed.
    // Requires: not called from the queue's own work.
    void withdraw(const void* key);

    // Whether work is queued or running.
    bool isBusy() const;

private:
    struct Entry {
        const void* key;
        std::function<void()> work;
    };

    void startThreadIfNeeded(); // mutex_ held
    void run();

    // Guarded by mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_; // work was queued, or the queue stops
    std::condition_variable done_; // a piece of work ended
    std::deque<Entry> waiting_;
    const void* running_ = nullptr; // the key whose work runs now
    bool busy_ = false; // work runs now
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace base
