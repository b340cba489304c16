#include "platform/data/detail/StoreFilesThread.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "platform/base/Log.h"

namespace data::detail {

namespace {

    constexpr std::uint32_t kWatchedEvents
        = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    // A batch of events ends after this long without one, or this long after it began.
    constexpr int kQuietMilliseconds = 5;
    constexpr auto kLongestBatch = std::chrono::milliseconds(50);
    // What says that the folder itself changed or the events cannot be trusted any more.
    constexpr std::uint32_t kFolderEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_Q_OVERFLOW;

    void closeDescriptor(int& descriptor)
    {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = -1;
    }

} // namespace

StoreFilesThread::StoreFilesThread(
    const std::filesystem::path& folder, std::vector<std::string> names, std::function<void()> onChange)
    : names_(std::move(names))
    , onChange_(std::move(onChange))
{
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    const std::string watched = folder.empty() ? std::string(".") : folder.string();
    if (inotify_ < 0 || ::inotify_add_watch(inotify_, watched.c_str(), kWatchedEvents) < 0) {
        base::log("The folder " + watched + " is not watched for other programs' changes (" + std::strerror(errno)
            + "); they are followed at the next look instead");
        closeDescriptor(inotify_);
    }
    if (wake_ >= 0)
        thread_ = std::thread([this] { run(); });
}

StoreFilesThread::~StoreFilesThread()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        (void)!::write(wake_, &one, sizeof one);
        thread_.join();
    }
    (void)runPosted();
    closeDescriptor(inotify_);
    closeDescriptor(wake_);
}

void StoreFilesThread::post(std::function<void()> work)
{
    if (!thread_.joinable()) {
        work();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(work));
    }
    const std::uint64_t one = 1;
    (void)!::write(wake_, &one, sizeof one);
}

void StoreFilesThread::run()
{
    while (true) {
        pollfd waits[2] = { { wake_, POLLIN, 0 }, { inotify_, POLLIN, 0 } };
        if (::poll(waits, inotify_ >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (waits[0].revents != 0) {
            std::uint64_t count = 0;
            (void)!::read(wake_, &count, sizeof count);
            if (!runPosted())
                return;
        }
        if (inotify_ >= 0 && waits[1].revents != 0 && readBatch())
            onChange_();
    }
}

bool StoreFilesThread::runPosted()
{
    while (true) {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            if (posted_.empty())
                return !stopping_;
            work = std::move(posted_.front());
            posted_.pop_front();
        }
        work();
    }
}

bool StoreFilesThread::readBatch()
{
    // inotify's events are aligned records of a header and a name: a buffer of this size holds many.
    alignas(inotify_event) char buffer[16 * 1024];
    // Another program that removes the log and then its shared memory, or a rename storm, is
    // followed once, when it has done.
    bool concerned = false;
    const auto end = std::chrono::steady_clock::now() + kLongestBatch;
    pollfd more { inotify_, POLLIN, 0 };
    do {
        while (true) {
            const auto length = ::read(inotify_, buffer, sizeof buffer);
            if (length <= 0)
                break;
            concerned = concernsNames(buffer, length) || concerned;
        }
    } while (concerned && std::chrono::steady_clock::now() < end && ::poll(&more, 1, kQuietMilliseconds) > 0);
    return concerned;
}

bool StoreFilesThread::concernsNames(const char* buffer, long length) const
{
    for (long at = 0; at + long(sizeof(inotify_event)) <= length;) {
        inotify_event event;
        std::memcpy(&event, buffer + at, sizeof event);
        const char* name = buffer + at + sizeof(inotify_event);
        at += long(sizeof(inotify_event) + event.len);
        if (event.mask & kFolderEvents)
            return true;
        if (event.len > 0 && std::find(names_.begin(), names_.end(), std::string(name)) != names_.end())
            return true;
    }
    return false;
}

} // namespace data::detail
