#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/testing/TestEnvironment.h"

#include "backup/RestoreBackedUpData.h"
#include "backup/tests/BackupTestSupport.h"

namespace {

int modeOf(const std::filesystem::path& path)
{
    struct stat info { };
    return ::lstat(path.c_str(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Every file under the home folder that is not 0600 and every folder that is not 0700, with its
// mode in octal: "Documents/Unzipped 755".
std::vector<std::string> openToOthers()
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base::Paths::home())) {
        const int expected = entry.is_directory() ? 0700 : 0600;
        if (const int mode = modeOf(entry.path()); mode != expected) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "%o", unsigned(mode));
            found.push_back(entry.path().lexically_relative(base::Paths::home()).string() + " " + octal);
        }
    }
    return found;
}

class BackupFileModesTest : public backuptest::LiveStoreTest {
protected:
    void SetUp() override
    {
        previous_ = ::umask(022);
        LiveStoreTest::SetUp();
    }
    void TearDown() override
    {
        LiveStoreTest::TearDown();
        ::umask(previous_);
    }

private:
    mode_t previous_ = 0;
};

// Under a umask that leaves new files readable by everyone, the backup archive (the whole store)
// came out 0644 from the zip library, and a restore made Documents/Unzipped 0755. Every file a
// backup or a restore writes is the user's alone, and every folder too, while the work is under
// way and after it.
TEST_F(BackupFileModesTest, BackupAndRestoreWriteNothingOthersCanRead)
{
    transaction(
        *context, "Expense", account(*context, "Home", "H"), "12.50", "Food", base::testing::kTestEpoch - 3600, "1");
    ASSERT_TRUE(context->save().isOk());

    base::Status error;
    ASSERT_TRUE(RestoreBackedUpData::instance().generateBackupZipData(error)) << error.message();
    const auto archive = base::Paths::documents() / RestoreBackedUpData::kArchiveName;
    ASSERT_TRUE(std::filesystem::exists(archive));
    EXPECT_EQ(openToOthers(), std::vector<std::string>()) << "after the backup";

    {
        auto unpacked = RestoreBackedUpData::instance().unzipFileFor(archive, error);
        ASSERT_TRUE(unpacked) << error.message();
        EXPECT_EQ(openToOthers(), std::vector<std::string>()) << "while the backup is unpacked";
    }
    // An older version may have left the work folder open to others: the next restore closes it.
    const auto unzipped = base::Paths::documents() / RestoreBackedUpData::kUnzippedFolder;
    std::filesystem::create_directories(unzipped / "other-work");
    ::chmod(unzipped.c_str(), 0755);
    ::chmod((unzipped / "other-work").c_str(), 0700);
    {
        auto unpacked = RestoreBackedUpData::instance().unzipFileFor(archive, error);
        ASSERT_TRUE(unpacked) << error.message();
        EXPECT_EQ(openToOthers(), std::vector<std::string>()) << "in a work folder left open by an older version";
    }
    std::filesystem::remove_all(unzipped);

    ASSERT_TRUE(RestoreBackedUpData::instance().restore(archive).isOk());
    EXPECT_EQ(openToOthers(), std::vector<std::string>()) << "after the restore";
}

} // namespace
