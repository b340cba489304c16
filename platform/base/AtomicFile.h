#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"

namespace base {

// Writes files whole, so that a reader (or a crash) sees either the old file or the new one and
// never half of each: the contents go to a temporary file beside the target, are flushed to disk,
// and the temporary is renamed over the target. Any thread.
class AtomicFile {
public:
    // Writes `contents` to `path` with the permissions `permissions`. On failure `path` is left as
    // it was, the temporary is removed, and the status says what failed.
    // Requires: the folder of `path` exists.
    static Status write(const std::filesystem::path& path, std::string_view contents,
        std::filesystem::perms permissions = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The same without waiting for the disk: the temporary is renamed over `path` unflushed, so a
    // reader sees the old contents or the new ones whole, but a power cut before flush(path) may
    // take the new contents back (or leave `path` empty). For a file whose flush its writer orders
    // before whatever depends on it, on a thread that may wait for the disk.
    static Status writeWithoutFlush(const std::filesystem::path& path, std::string_view contents,
        std::filesystem::perms permissions = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Flushes `path` (when it is there) and its folder's entries to disk, so that what
    // writeWithoutFlush() put there, or a removal, survives a power cut. Fails when a flush fails.
    static Status flush(const std::filesystem::path& path);

    // Removes from `folder` the temporaries that writes killed before their rename left there (a
    // large export's can take megabytes): files with write()'s temporary names, of writers that no
    // longer run. A temporary of this process, or of another process still running (the widget
    // writing its settings), is left alone, and so is every other file. Answers the names of the
    // files removed.
    static std::vector<std::string> removeLeftovers(const std::filesystem::path& folder);

    // Test seam: when set, called with the flushed temporary and the target just before the rename.
    // An error status makes write() stop there and fail, as a crash at that moment would. Pass an
    // empty function to remove it.
    using BeforeRename
        = std::function<Status(const std::filesystem::path& temporary, const std::filesystem::path& target)>;
    static void setBeforeRenameForTesting(BeforeRename hook);

    // Test seam: when set, called on the writing thread just before each flush to disk, of the
    // temporary and then of its folder, with the path about to be flushed; it may take as long as
    // a slow disk would. Pass an empty function to remove it. Without one, a program started with
    // TALLIBO_TEST_HOLD_FLUSHES=<file> in its environment holds each flush while <file> exists
    // (at most two minutes), tracing "Flush held: <path>", so that a test outside the program can
    // make its disk slow for as long as it needs. Each line of <file> may name a folder whose
    // flushes are let through unheld ("Flush let through: <path>"): a test of one part of the
    // program keeps the disk fast for the others. While <file> is absent each flush is traced as
    // "Flush made: <path>". Every such line ends in " (main thread)" on the thread that runs the
    // window, so that the test can count the syncs that keep the window waiting.
    using BeforeFlush = std::function<void(const std::filesystem::path& flushed)>;
    static void setBeforeFlushForTesting(BeforeFlush hook);
};

} // namespace base
