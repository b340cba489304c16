#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "platform/base/Status.h"

namespace base {

// Small files written whole off the calling thread (the services' pending notifications, the
// calendar, the passcode's file), so that the window never waits on a slow disk. A write goes to
// the shared WriterQueue under its path, carrying the path it was asked for: nothing on the
// writer's thread works a path out again from the environment. A write of a path that is still
// waiting is replaced by the newer one and keeps its place, so a burst of changes to one file
// costs one write of the newest contents. Until the disk has it, unwritten() answers what was
// asked for, so that a reader of the file sees its own program's writes at once.
//
// A write whose contents the file already holds (the same bytes, in a regular file of mode 0600)
// is not made. A write that fails leaves the file as it was, is logged and posted
// (WriterQueue::kWriteFailedNotification), and readers see the file as it is again. The file is
// written as AtomicFile does (temporary, flush, rename; mode 0600).
//
// Any thread.
class QueuedFiles {
public:
    // Called on the writer's thread once the file holds what was asked for (ok), or once the write
    // that was to make it so failed (the failure). A write replaced by a newer one before it was
    // made is told by the newer one's outcome.
    using Completion = std::function<void(const Status&)>;

    // Asks for `contents` to be written to `path`; returns at once.
    // Requires: the folder of `path` exists.
    static void write(const std::filesystem::path& path, std::string contents, Completion done = {});

    // The same for a caller off the main thread that tells its own caller whether the file was
    // written: the answer comes once the write was made or failed, and a failure is not posted
    // (the caller tells of it). A caller that holds a lock of its own asks under it, for the
    // order of its writes, and waits for the answer once it has let the lock go. Writes asked for
    // before it are made first. Requires: the answer is not waited for in the writer's own work.
    [[nodiscard]] static std::shared_future<Status> writeForCaller(
        const std::filesystem::path& path, std::string contents);
    // writeForCaller(), waiting for the answer.
    [[nodiscard]] static Status writeAndWait(const std::filesystem::path& path, std::string contents);

    // What was asked to be written to `path` and is not on disk yet; nothing when the file holds
    // everything asked for, or when the last write failed.
    static std::optional<std::string> unwritten(const std::filesystem::path& path);

    // Waits until every write asked for so far has been made or has failed, for at most `bound`.
    // Answers whether they all were. Requires: not called from the writer's own work.
    [[nodiscard]] static bool waitForWrites(std::chrono::milliseconds bound);
};

} // namespace base
