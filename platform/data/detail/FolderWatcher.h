#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace data::detail {

// Watches a folder for files of a few names being made, removed, or moved in or out (inotify), and
// calls `onChange` on a thread of its own, once for each batch of such events that is ready to be
// read; the folder itself being removed or moved counts too. Another program that moves, renames
// or removes the store's files is seen within milliseconds, whoever is busy meanwhile.
//
// Where inotify cannot be had (the user's instances are used up, the folder cannot be watched),
// it watches nothing and logs why once: callers look for themselves anyway.
//
// Threads: made and destroyed on any thread. `onChange` runs on the watcher's thread; the
// destructor stops that thread and waits for a call in progress, so whatever `onChange` uses must
// outlive the watcher, and the destructor must not run inside `onChange`.
class FolderWatcher {
public:
    FolderWatcher(const std::filesystem::path& folder, std::vector<std::string> names, std::function<void()> onChange);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Whether the folder is being watched.
    bool isWatching() const { return thread_.joinable(); }

private:
    void run();
    // Whether the events read into `buffer` name one of the watched names or the folder itself.
    bool concernsNames(const char* buffer, long length) const;

    const std::vector<std::string> names_;
    const std::function<void()> onChange_;
    int inotify_ = -1;
    int stop_ = -1; // an eventfd: written once, to end the thread
    std::thread thread_;
};

} // namespace data::detail
