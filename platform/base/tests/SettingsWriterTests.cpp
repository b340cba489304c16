// Settings written by the writer's thread: a slow disk keeps no caller waiting, writes coalesce
// and land in the order they were asked for, whole.
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/Defaults.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"

namespace {

using base::Defaults;
using base::Value;

// Long enough for any write on a loaded machine; a test waits only as long as it must.
constexpr auto kWriteWait = std::chrono::seconds(30);

std::string contentsOf(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

bool liesIn(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    auto relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

// A disk on which flushing a file of `folder`, or the folder itself, takes until the test opens
// it (kWriteWait at most): a write held there is in flight for as long as the test needs. It also
// notes which files were renamed into place, in order.
class SlowDisk {
public:
    explicit SlowDisk(std::filesystem::path folder)
        : folder_(std::move(folder))
    {
        base::AtomicFile::setBeforeFlushForTesting([this](const std::filesystem::path& flushed) { hold(flushed); });
        base::AtomicFile::setBeforeRenameForTesting([this](const auto&, const std::filesystem::path& target) {
            std::lock_guard lock(mutex_);
            renamed_ += (renamed_.empty() ? "" : " ") + target.filename().string();
            return base::Status::ok();
        });
    }
    ~SlowDisk()
    {
        open();
        // Nothing may be in hold() once this object is gone.
        EXPECT_TRUE(Defaults::waitForWrites(kWriteWait));
        base::AtomicFile::setBeforeFlushForTesting({});
        base::AtomicFile::setBeforeRenameForTesting({});
    }
    SlowDisk(const SlowDisk&) = delete;
    SlowDisk& operator=(const SlowDisk&) = delete;

    void open()
    {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }

    // Waits until `count` flushes of temporaries have begun; whether they did within kWriteWait.
    bool waitForTemporaries(int count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kWriteWait, [&] { return temporaries_ >= count; });
    }
    int temporaries() const
    {
        std::lock_guard lock(mutex_);
        return temporaries_;
    }
    std::string renamed() const
    {
        std::lock_guard lock(mutex_);
        return renamed_;
    }

private:
    void hold(const std::filesystem::path& flushed)
    {
        std::unique_lock lock(mutex_);
        if (flushed != folder_ && !liesIn(flushed, folder_))
            return;
        if (flushed.filename().string().find(".tmp-") != std::string::npos)
            ++temporaries_;
        changed_.notify_all();
        changed_.wait_for(lock, kWriteWait, [this] { return open_; });
    }

    const std::filesystem::path folder_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int temporaries_ = 0; // flushes of temporaries begun
    std::string renamed_; // the files renamed into place, in order
};

class SettingsWriterTest : public ::testing::Test {
protected:
    void SetUp() override { base::Log::setEchoesToStandardError(false); }
    void TearDown() override { base::Log::setEchoesToStandardError(true); }
};

TEST_F(SettingsWriterTest, ASlowDiskKeepsNoCallerWaitingAndTheNewestValuesAreWrittenOnce)
{
    // Synchronizing used to write and flush on the caller's thread: the window stood still for as
    // long as the disk took.
    SlowDisk disk(base::Paths::preferences());
    auto& defaults = Defaults::standard();
    defaults.setInteger(1, "kCount");
    EXPECT_TRUE(defaults.synchronize());
    ASSERT_TRUE(disk.waitForTemporaries(1)) << "the write never began";

    // While the disk holds that write, the caller goes on: what it sets reads back at once.
    for (int count = 2; count <= 5; ++count) {
        defaults.setInteger(count, "kCount");
        EXPECT_TRUE(defaults.synchronize());
        EXPECT_EQ(defaults.integerForKey("kCount"), count);
    }
    defaults.setObject("Dark", "kAppThemeName");
    defaults.removeObjectForKey("kGone");
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(defaults.stringForKey("kAppThemeName"), "Dark");
    EXPECT_FALSE(Defaults::waitForWrites(std::chrono::milliseconds(0))) << "the disk still holds the write";
    EXPECT_FALSE(std::filesystem::exists(defaults.file())) << "nothing is renamed before it is on the disk";

    disk.open();
    ASSERT_TRUE(Defaults::waitForWrites(kWriteWait));
    // The write in flight, then one more with the newest values; never a write per change.
    EXPECT_EQ(disk.temporaries(), 2);
    EXPECT_EQ(disk.renamed(), "standard.json standard.json");
    EXPECT_EQ(Value::fromJSON(contentsOf(defaults.file())),
        Value(Value::Dictionary { { "kAppThemeName", "Dark" }, { "kCount", 5 } }));
    EXPECT_EQ(Defaults(defaults.file()).integerForKey("kCount"), 5) << "another reader sees the newest value";
}

TEST_F(SettingsWriterTest, WritesLandInTheOrderAskedAndEachFileEndsWithItsNewestValues)
{
    // Each row is one synchronize() while the first write is held; what lands is each file's
    // newest content, in the order the files were first asked for after the one in flight.
    SlowDisk disk(base::Paths::home());
    auto& standard = Defaults::standard();
    auto& suite = Defaults::suite("group.com.vorlix.tallibo");
    standard.setInteger(1, "kLastSaved");
    (void)standard.synchronize(); // held by the disk
    ASSERT_TRUE(disk.waitForTemporaries(1));
    suite.setObject("one row", "todayExpenseDict");
    (void)suite.synchronize(); // waits behind it
    standard.setInteger(2, "kLastSaved");
    (void)standard.synchronize(); // in flight already: written once more, after the suite
    suite.setObject("two rows", "todayExpenseDict");
    (void)suite.synchronize(); // joins the suite's waiting write
    standard.setInteger(3, "kLastSaved");
    (void)standard.synchronize(); // joins the standard file's second write

    disk.open();
    ASSERT_TRUE(Defaults::waitForWrites(kWriteWait));
    EXPECT_EQ(disk.renamed(), "standard.json group.com.vorlix.tallibo.json standard.json");
    EXPECT_EQ(Value::fromJSON(contentsOf(standard.file())), Value(Value::Dictionary { { "kLastSaved", 3 } }));
    EXPECT_EQ(
        Value::fromJSON(contentsOf(suite.file())), Value(Value::Dictionary { { "todayExpenseDict", "two rows" } }));
}

TEST_F(SettingsWriterTest, AnObjectDestroyedWithAWriteQueuedWritesItselfAndIsNeverWrittenFromAfterwards)
{
    // The writer's queue held a pointer to the object: run after its destruction, it would write
    // from freed memory.
    SlowDisk disk(base::Paths::preferences());
    auto& standard = Defaults::standard();
    standard.setInteger(1, "kCount");
    (void)standard.synchronize();
    ASSERT_TRUE(disk.waitForTemporaries(1));
    const auto ownFile = base::Paths::home() / "own.json";
    {
        Defaults own(ownFile);
        own.setInteger(7, "kCount");
        (void)own.synchronize(); // queued behind the held write
    }
    EXPECT_EQ(Value::fromJSON(contentsOf(ownFile)), Value(Value::Dictionary { { "kCount", 7 } }));
    disk.open();
    ASSERT_TRUE(Defaults::waitForWrites(kWriteWait));
    EXPECT_EQ(disk.renamed(), "own.json standard.json");
}

} // namespace
