// Files written on the writer's thread: readers see what was asked for at once, a file that holds
// it already is not written again, and a write that fails leaves the file and what readers see
// as they were, told once to whoever is to tell the user.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Paths.h"
#include "platform/base/QueuedFiles.h"
#include "platform/base/WriterQueue.h"

namespace {

constexpr auto kLandingWait = std::chrono::seconds(60);

std::string queuedFileText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Counts the renames into place of each target, and fails those of `failing` as a full disk does.
class QueuedRenameWatch {
public:
    explicit QueuedRenameWatch(std::filesystem::path failing = {})
        : failing_(std::move(failing))
    {
        base::AtomicFile::setBeforeRenameForTesting([this](const auto&, const std::filesystem::path& target) {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return !held_; });
            ++renamed_;
            return target == failing_ ? base::Status::diskFull("no room left") : base::Status::ok();
        });
        observation_ = base::NotificationCenter::defaultCenter().addObserver(
            base::WriterQueue::kWriteFailedNotification, [this](const base::Notification& notification) {
                std::lock_guard lock(mutex_);
                posted_.push_back(*notification.userInfo.at("file").text() + " "
                    + std::to_string(*notification.userInfo.at("kind").toInteger()));
            });
    }
    ~QueuedRenameWatch()
    {
        release();
        base::AtomicFile::setBeforeRenameForTesting({});
    }

    // Holds every write before its rename until release(): what readers see while a write is on
    // its way, however fast the writer's thread is.
    void hold()
    {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }
    QueuedRenameWatch(const QueuedRenameWatch&) = delete;
    QueuedRenameWatch& operator=(const QueuedRenameWatch&) = delete;

    int renamed()
    {
        std::lock_guard lock(mutex_);
        return renamed_;
    }
    std::vector<std::string> posted()
    {
        std::lock_guard lock(mutex_);
        return posted_;
    }

private:
    const std::filesystem::path failing_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false; // guarded by mutex_
    int renamed_ = 0; // guarded by mutex_
    std::vector<std::string> posted_; // guarded by mutex_
    base::NotificationCenter::Observation observation_;
};

TEST(QueuedFiles, ReadersSeeTheNewestAtOnceAndTheDiskGetsIt)
{
    const auto file = base::Paths::preferences() / "queued.json";
    QueuedRenameWatch watch;
    watch.hold();
    base::QueuedFiles::write(file, "first");
    base::QueuedFiles::write(file, "second");
    EXPECT_EQ(base::QueuedFiles::unwritten(file), "second");
    watch.release();
    ASSERT_TRUE(base::QueuedFiles::waitForWrites(kLandingWait));
    EXPECT_EQ(base::QueuedFiles::unwritten(file), std::nullopt) << "the disk has it";
    EXPECT_EQ(queuedFileText(file), "second");
    struct stat info { };
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A file that holds what is asked for already is not written; one that differs in its mode is,
// so that a file opened to others is made the user's alone again.
TEST(QueuedFiles, AFileThatHoldsTheContentsAlreadyIsNotWritten)
{
    const auto file = base::Paths::preferences() / "queued.json";
    base::QueuedFiles::write(file, "same");
    ASSERT_TRUE(base::QueuedFiles::waitForWrites(kLandingWait));
    struct Case {
        const char* name;
        std::filesystem::perms mode;
        int renames;
    };
    const Case cases[] = {
        { "the same bytes and mode", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, 0 },
        { "the same bytes, open to others",
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                | std::filesystem::perms::others_read,
            1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::permissions(file, c.mode);
        QueuedRenameWatch watch;
        base::QueuedFiles::write(file, "same");
        ASSERT_TRUE(base::QueuedFiles::waitForWrites(kLandingWait));
        EXPECT_EQ(watch.renamed(), c.renames);
        EXPECT_EQ(queuedFileText(file), "same");
    }
}

// A write that fails keeps the file as it was and readers then see it as it is. Asked on the main
// thread, the failure is posted with the file and its kind; a caller off the main thread that waits
// for the outcome hears it itself, and nothing is posted.
TEST(QueuedFiles, AFailedWriteKeepsTheFileAndIsToldOnce)
{
    const auto file = base::Paths::preferences() / "queued.json";
    base::QueuedFiles::write(file, "kept");
    ASSERT_TRUE(base::QueuedFiles::waitForWrites(kLandingWait));

    QueuedRenameWatch watch(file);
    watch.hold();
    base::QueuedFiles::write(file, "lost");
    EXPECT_EQ(base::QueuedFiles::unwritten(file), "lost");
    watch.release();
    ASSERT_TRUE(base::QueuedFiles::waitForWrites(kLandingWait));
    EXPECT_EQ(base::QueuedFiles::unwritten(file), std::nullopt) << "readers see the file as it is";
    EXPECT_EQ(queuedFileText(file), "kept");
    const auto diskFull = std::to_string(int(base::Status::Kind::DiskFull));
    EXPECT_EQ(watch.posted(), std::vector<std::string> { file.string() + " " + diskFull });

    base::Status answer;
    std::thread([&] { answer = base::QueuedFiles::writeAndWait(file, "lost again"); }).join();
    EXPECT_EQ(answer.kind(), base::Status::Kind::DiskFull) << answer.message();
    EXPECT_EQ(watch.posted().size(), 1u) << "the caller that waited tells of it";
    EXPECT_EQ(queuedFileText(file), "kept");
}

// Who asks for a write is told once the file holds it, also when a newer write took its place
// before it was made; the order of the writes of one file is the order they were asked for.
TEST(QueuedFiles, AnAnswerComesAfterEveryEarlierWrite)
{
    const auto file = base::Paths::preferences() / "queued.json";
    std::vector<std::string> told;
    std::mutex mutex;
    for (const char* text : { "one", "two", "three" }) {
        base::QueuedFiles::write(file, text, [&, text](const base::Status& status) {
            std::lock_guard lock(mutex);
            told.push_back(std::string(text) + (status ? " ok" : " failed"));
        });
    }
    base::Status last;
    std::thread([&] { last = base::QueuedFiles::writeAndWait(file, "four"); }).join();
    EXPECT_TRUE(last.isOk()) << last.message();
    EXPECT_EQ(queuedFileText(file), "four");
    std::lock_guard lock(mutex);
    EXPECT_EQ(told, (std::vector<std::string> { "one ok", "two ok", "three ok" }));
}

} // namespace
