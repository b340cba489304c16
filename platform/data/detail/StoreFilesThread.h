#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace data::detail {

// A thread of a store's own for the work on its files that no caller should wait for:
// - it watches the store's folder for files of a few names being made, removed, or moved in or
//   out (inotify), and calls `onChange` once for each batch of such events (those that come
//   within a few milliseconds of each other); the folder itself being removed or moved counts
//   too. Another program that moves, renames or removes the store's files is seen within
//   milliseconds, whoever is busy meanwhile;
// - it runs the work posted to it (flushes to disk), in order.
// Where inotify cannot be had (the user's instances are used up, the folder cannot be watched), it
// watches nothing and logs why once: callers look for themselves anyway.
//
// Threads: made and destroyed on any thread; post() from any thread. `onChange` and the posted
// work run on the thread; the destructor runs the work still posted, then stops the thread, so
// whatever they use must outlive this object, and the destructor must not run on its thread.
class StoreFilesThread {
public:
    StoreFilesThread(
        const std::filesystem::path& folder, std::vector<std::string> names, std::function<void()> onChange);
    ~StoreFilesThread();
    StoreFilesThread(const StoreFilesThread&) = delete;
    StoreFilesThread& operator=(const StoreFilesThread&) = delete;

    // Whether the folder is being watched.
    bool isWatching() const { return inotify_ >= 0; }
    // Runs `work` on the thread soon (at once where the thread could not be started).
    void post(std::function<void()> work);

private:
    void run();
    // Reads the events of the folder that are ready, and those that follow within a few
    // milliseconds; answers whether one of them names a watched name or the folder itself.
    bool readBatch();
    bool concernsNames(const char* buffer, long length) const;
    // Runs the posted work, in order; answers false once the thread is to stop.
    bool runPosted();

    const std::vector<std::string> names_;
    const std::function<void()> onChange_;
    int inotify_ = -1;
    int wake_ = -1; // an eventfd: written when work is posted, or the thread is to stop

    // Guarded by mutex_.
    std::mutex mutex_;
    std::deque<std::function<void()>> posted_;
    bool stopping_ = false;

    std::thread thread_;
};

} // namespace data::detail
