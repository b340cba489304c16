#include "platform/base/QueuedFiles.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "platform/base/AtomicFile.h"
#include "platform/base/BoundedFile.h"
#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/WriterQueue.h"

namespace base {

namespace {

    // One file's writes: what waits to be written, numbered so that the write that ends can tell
    // whether a newer one was asked for meanwhile. Its address is the file's key on the queue.
    struct Slot {
        std::optional<std::string> unwritten;
        std::uint64_t number = 0;
        // Told of the write of their number or of a newer one.
        std::vector<std::pair<std::uint64_t, QueuedFiles::Completion>> completions;
    };

    struct Files {
        std::mutex mutex;
        std::map<std::filesystem::path, Slot> slots; // guarded by mutex; never erased, so keys stay put
    };

    Files& files()
    {
        // Never destroyed: the writer's thread may still end a write while the program exits.
        static NoDestructor<Files> shared;
        return *shared;
    }

    // Whether the file at `path` is a regular file of mode 0600 that holds exactly `contents`. A
    // link is never taken for the file: the write replaces it, as AtomicFile does.
    bool alreadyHolds(const std::filesystem::path& path, const std::string& contents)
    {
        struct stat info { };
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 07777) != 0600
            || std::uint64_t(info.st_size) != contents.size())
            return false;
        auto file = BoundedFile::read(path, contents.size(), BoundedFile::Links::Refuse);
        return file.outcome == BoundedFile::Outcome::Read && file.contents == contents;
    }

    // Who tells the user of a failure: the program, through the notification, or the caller that
    // waits for the outcome.
    enum class Teller { Program, Caller };

    // The queue's work for one write (see QueuedFiles::write).
    void writeOnQueue(
        const std::filesystem::path& path, const std::string& contents, std::uint64_t number, Teller teller)
    {
        Status status;
        if (!alreadyHolds(path, contents))
            status = AtomicFile::write(path, contents);
        auto& shared = files();
        std::vector<QueuedFiles::Completion> told;
        {
            std::lock_guard lock(shared.mutex);
            auto& slot = shared.slots[path];
            // A newer write waits behind this one and keeps what it will write. A write that
            // failed leaves the file as it was, and readers then see the file as it is.
            if (slot.number == number)
                slot.unwritten.reset();
            std::erase_if(slot.completions, [&](auto& entry) {
                if (entry.first > number)
                    return false;
                told.push_back(std::move(entry.second));
                return true;
            });
        }
        for (const auto& done : told)
            done(status);
        if (status)
            return;
        log("Could not write " + path.string() + ": " + status.message());
        if (teller == Teller::Caller)
            return;
        NotificationCenter::defaultCenter().post(WriterQueue::kWriteFailedNotification, {},
            { { "file", Value(path.string()) }, { "problem", Value(status.message()) },
                { "kind", Value(std::int64_t(status.kind())) } });
    }

    // Records `contents` as unwritten and asks the queue to write it.
    void queue(const std::filesystem::path& path, std::string contents, QueuedFiles::Completion done, Teller teller)
    {
        auto& shared = files();
        const void* key = nullptr;
        std::uint64_t number = 0;
        {
            std::lock_guard lock(shared.mutex);
            auto& slot = shared.slots[path];
            slot.unwritten = contents;
            number = ++slot.number;
            if (done)
                slot.completions.emplace_back(number, std::move(done));
            key = &slot;
        }
        WriterQueue::shared().schedule(key,
            [path, contents = std::move(contents), number, teller] { writeOnQueue(path, contents, number, teller); });
    }

} // namespace

void QueuedFiles::write(const std::filesystem::path& path, std::string contents, Completion done)
{
    queue(path, std::move(contents), std::move(done), Teller::Program);
}

std::shared_future<Status> QueuedFiles::writeForCaller(const std::filesystem::path& path, std::string contents)
{
    auto answer = std::make_shared<std::promise<Status>>();
    std::shared_future<Status> future = answer->get_future().share();
    queue(
        path, std::move(contents), [answer](const Status& status) { answer->set_value(status); }, Teller::Caller);
    return future;
}

Status QueuedFiles::writeAndWait(const std::filesystem::path& path, std::string contents)
{
    return writeForCaller(path, std::move(contents)).get();
}

std::optional<std::string> QueuedFiles::unwritten(const std::filesystem::path& path)
{
    auto& shared = files();
    std::lock_guard lock(shared.mutex);
    auto found = shared.slots.find(path);
    if (found == shared.slots.end())
        return std::nullopt;
    return found->second.unwritten;
}

bool QueuedFiles::waitForWrites(std::chrono::milliseconds bound)
{
    return WriterQueue::shared().flush(bound);
}

} // namespace base
