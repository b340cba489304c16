#include <chrono>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/Defaults.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/data/tests/TestModel.h"

namespace {

using data::testing::day;
using data::testing::dec;

int entryModeOf(const std::filesystem::path& path)
{
    struct stat info { };
    return ::lstat(path.c_str(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

class FileModes : public ::testing::Test {
protected:
    void SetUp() override { previous_ = ::umask(022); }
    void TearDown() override { ::umask(previous_); }

    // Every file and folder under the home folder whose mode is not 0600 (files) or 0700
    // (folders), with its mode.
    static std::vector<std::string> openToOthers()
    {
        std::vector<std::string> found;
        auto check = [&](const std::filesystem::path& path, bool isFolder) {
            int expected = isFolder ? 0700 : 0600;
            if (entryModeOf(path) != expected)
                found.push_back(
                    path.lexically_relative(base::Paths::home()).string() + " " + std::to_string(entryModeOf(path)));
        };
        check(base::Paths::home(), true);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(base::Paths::home()))
            check(entry.path(), entry.is_directory());
        return found;
    }

    mode_t previous_ = 0;
};

// What the base and data layers write, under a umask that would leave everything readable by
// others: the store with its log, a snapshot copy (what a backup starts from), the settings and
// the widget's shared file, an exported file, the log and every folder of the home.
TEST_F(FileModes, EverythingUnderTheHomeFolderIsTheUsersAlone)
{
    std::filesystem::remove_all(base::Paths::home());
    {
        base::Status error;
        auto store
            = data::Store::open(base::Paths::documents() / "PurseApp.sqlite", data::testing::makeTestModel(), error);
        ASSERT_TRUE(store) << error.message();
        auto context = data::Context::make(store);
        auto account = context->insertNewObject("Account");
        account->setValue("name", "Home");
        auto expense = context->insertNewObject("Expense");
        expense->setValue("amount", dec("12.5"));
        expense->setValue("date", day(0));
        expense->setValue("account", account);
        ASSERT_TRUE(context->save().isOk());
        ASSERT_TRUE(store->copySnapshot(base::Paths::documents() / "TalliboBackup.sqlite", data::Overwrite::No));

        base::Defaults::standard().setObject("Dark", "kAppThemeName");
        ASSERT_TRUE(base::Defaults::standard().synchronize());
        base::Defaults::suite("group.com.vorlix.tallibo").setInteger(1, "count");
        ASSERT_TRUE(base::Defaults::suite("group.com.vorlix.tallibo").synchronize());
        // Settings are written off the caller's thread; the files are looked at once they are.
        ASSERT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(60)));
        ASSERT_TRUE(base::AtomicFile::write(base::Paths::documents() / "export.csv", "a,b\n"));
        base::log("a line for the log");
        for (const auto& folder : { base::Paths::inbox(), base::Paths::calendar(), base::Paths::outbox() })
            ASSERT_TRUE(std::filesystem::is_directory(folder));

        // While the store is open its log and shared memory are there too.
        ASSERT_TRUE(std::filesystem::exists(base::Paths::documents() / "PurseApp.sqlite-wal"));
        EXPECT_EQ(openToOthers(), std::vector<std::string>());
    }
    EXPECT_EQ(openToOthers(), std::vector<std::string>()) << "after the store is closed";

    // Folders and files an older version made readable by others are closed on their next use.
    for (const auto& folder : { base::Paths::home(), base::Paths::documents(), base::Paths::preferences() })
        ::chmod(folder.c_str(), 0755);
    ::chmod((base::Paths::logs() / std::string(base::Log::fileName())).c_str(), 0644);
    ::chmod((base::Paths::preferences() / "standard.json.lock").c_str(), 0644);
    base::Paths::documents();
    base::log("another line");
    base::Defaults::standard().setObject("Light", "kAppThemeName");
    ASSERT_TRUE(base::Defaults::standard().synchronize());
    ASSERT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(60)));
    EXPECT_EQ(openToOthers(), std::vector<std::string>());
}

TEST_F(FileModes, FoldersAreMadePrivateWithTheirMissingParents)
{
    auto folder = base::Paths::home() / "a" / "b" / "c";
    EXPECT_EQ(base::Paths::ensurePrivateFolder(folder), folder);
    for (auto path = folder; path != base::Paths::home(); path = path.parent_path())
        EXPECT_EQ(entryModeOf(path), 0700) << path;

    // A shared folder (sticky, as /tmp), or a file in the way, is left alone.
    auto shared = base::Paths::home() / "shared";
    std::filesystem::create_directories(shared);
    ::chmod(shared.c_str(), 01777);
    base::Paths::ensurePrivateFolder(shared);
    EXPECT_EQ(entryModeOf(shared), 01777);
    auto file = base::Paths::home() / "file";
    ASSERT_TRUE(base::AtomicFile::write(file, "x", std::filesystem::perms(0644)));
    EXPECT_EQ(entryModeOf(file), 0644) << "a file written with a mode asked for keeps it";
    base::Paths::ensurePrivateFolder(file);
    EXPECT_EQ(entryModeOf(file), 0644);
    EXPECT_TRUE(base::Paths::makePrivate(file));
    EXPECT_EQ(entryModeOf(file), 0600);
    EXPECT_TRUE(base::Paths::makePrivate(base::Paths::home() / "absent"));
}

} // namespace
