#include <cstdint>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "backup/RestoreBackedUpData.h"
#include "backup/detail/ZipArchive.h"
#include "backup/tests/BackupTestSupport.h"
#include "backup/tests/ZipTestSupport.h"

namespace {

using backuptest::ZipEntry;

// Every file and folder under the home folder except the log, which any step may append to.
std::set<std::string> filesUnder(const std::filesystem::path& root)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        auto relative = std::filesystem::relative(entry.path(), root).string();
        if (!relative.starts_with("Logs"))
            names.insert(relative);
    }
    return names;
}

// A store file of some other program's model at the given version.
std::string foreignStore(const std::filesystem::path& folder, int version, bool ourTables)
{
    auto model = std::make_shared<data::Model>(version);
    if (ourTables)
        PurseAppModel::addEntities(*model);
    model->addEntity("Stranger").attribute("secret", data::AttributeType::Text);
    EXPECT_TRUE(model->finish().isOk());
    auto path = folder / ("foreign" + std::to_string(version) + ".sqlite");
    base::Status error;
    {
        auto store = data::Store::open(path, model, error);
        EXPECT_TRUE(store) << error.message();
        auto context = data::Context::make(store);
        context->insertNewObject("Stranger")->setValue("secret", "x");
        EXPECT_TRUE(context->save().isOk());
        EXPECT_TRUE(store->copySnapshot(folder / "copy.sqlite", data::Overwrite::Yes).isOk());
    }
    return backuptest::readBytes(folder / "copy.sqlite");
}

class HostileArchiveTest : public backuptest::LiveStoreTest { };

TEST_F(HostileArchiveTest, RefusedArchivesLeaveTheLiveStoreAndTheDiskAlone)
{
    account(*context, "Home", "H");
    ASSERT_TRUE(context->save().isOk());
    const auto home = base::Paths::home();
    const auto work = home / "work";
    std::filesystem::create_directories(work);
    base::Status error;
    auto good = RestoreBackedUpData::instance().generateBackupZipData(error);
    ASSERT_TRUE(good) << error.message();
    const std::string store
        = backuptest::readMember(base::Paths::documents() / "TalliboBackup.tbk", "BPurseApp.sqlite");
    ASSERT_GT(store.size(), 4096u);
    const std::string outside = (home / "outside" / "BPurseApp.sqlite").string();

    struct Case {
        const char* name;
        std::vector<ZipEntry> entries;
    };
    const std::vector<Case> cases = {
        { "path traversal", { { "../../BPurseApp.sqlite", store } } },
        { "traversal inside a known name", { { "BPurseApp.sqlite/../../BPurseApp.sqlite", store } } },
        { "absolute path", { { outside, store } } },
        { "link member", { { "BPurseApp.sqlite", outside, S_IFLNK | 0777 } } },
        { "folder member", { { "BPurseApp.sqlite/", "", S_IFDIR | 0755 } } },
        { "unknown member beside the store", { { "BPurseApp.sqlite", store }, { "run.sh", "rm -rf ~" } } },
        { "same member twice", { { "BPurseApp.sqlite", store }, { "BPurseApp.sqlite", store } } },
        { "no store member", { { "BPurseApp.sqlite-wal", "" }, { "BPurseApp.sqlite-shm", "" } } },
        { "not SQLite", { { "BPurseApp.sqlite", std::string(8192, 'x') } } },
        { "truncated database", { { "BPurseApp.sqlite", store.substr(0, store.size() / 2) } } },
        { "empty database", { { "BPurseApp.sqlite", "" } } },
        { "foreign schema", { { "BPurseApp.sqlite", foreignStore(work, 1, false) } } },
        { "our schema with a stranger table", { { "BPurseApp.sqlite", foreignStore(work, 1, true) } } },
        { "newer schema", { { "BPurseApp.sqlite", foreignStore(work, PurseAppModel::kVersion + 1, true) } } },
        { "too many members",
            { { "BPurseApp.sqlite", store }, { "BPurseApp.sqlite-wal", "" }, { "BPurseApp.sqlite-shm", "" },
                { "PurseApp.sqlite", store }, { "PurseApp.sqlite-wal", "" }, { "PurseApp.sqlite-shm", "" },
                { "BPurseApp.sqlite", store } } },
        { "empty zip", {} },
    };
    std::vector<std::pair<std::string, std::filesystem::path>> archives;
    for (const auto& c : cases) {
        auto path = work / (std::string(c.name) + ".tbk");
        backuptest::makeZip(path, c.entries);
        archives.emplace_back(c.name, path);
    }
    archives.emplace_back("not a zip", work / "plain.tbk");
    backuptest::writeBytes(work / "plain.tbk", "PK\x03\x04 but nothing after");
    archives.emplace_back("compression bomb", work / "bomb.tbk");
    backuptest::makeZeroBomb(work / "bomb.tbk", "BPurseApp.sqlite", RestoreBackedUpData::kMaxMemberSize + (1 << 20));
    archives.emplace_back("missing file", work / "absent.tbk");

    const std::string liveBytes = backuptest::readBytes(livePath);
    const std::string liveLog = backuptest::readBytes(livePath.string() + "-wal");
    const std::string before = backuptest::dump(*context);
    const auto files = filesUnder(home);
    for (const auto& [name, path] : archives) {
        auto status = RestoreBackedUpData::instance().restore(path);
        EXPECT_FALSE(status.isOk()) << name;
        EXPECT_EQ(backuptest::readBytes(livePath), liveBytes) << name;
        EXPECT_EQ(backuptest::readBytes(livePath.string() + "-wal"), liveLog) << name;
        EXPECT_EQ(backuptest::dump(*context), before) << name;
        EXPECT_EQ(filesUnder(home), files) << name;
        EXPECT_FALSE(std::filesystem::exists(outside)) << name;
        EXPECT_FALSE(std::filesystem::exists(base::Paths::documents() / "Unzipped")) << name;
    }
}

// A member whose header under-states its size cannot slip past the bound: reading stops at the
// stated size, the checksum then fails, and what was written of it is removed.
TEST(ZipArchive, MemberThatUnderstatesItsSizeIsRefused)
{
    const auto folder = base::Paths::home() / "out";
    std::filesystem::create_directories(folder);
    const auto archive = base::Paths::home() / "lying.zip";
    backuptest::makeZip(archive, { { "data", std::string(300000, 'a') } });
    // Patch the uncompressed size in the local header and the central directory to claim 100 bytes.
    std::string bytes = backuptest::readBytes(archive);
    auto local = bytes.find(std::string("PK\x03\x04", 4));
    auto central = bytes.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(local, std::string::npos);
    ASSERT_NE(central, std::string::npos);
    for (std::size_t at : { local + 22, central + 24 }) {
        bytes[at] = 100;
        bytes[at + 1] = bytes[at + 2] = bytes[at + 3] = 0;
    }
    backuptest::writeBytes(archive, bytes);

    backup::detail::UnzipLimits limits;
    limits.maxMemberSize = 200000;
    limits.maxTotalSize = 1 << 20;
    std::vector<std::string> written;
    auto status = backup::detail::extractZip(
        archive, folder, [](const std::string& name) { return name == "data"; }, limits, written);
    EXPECT_FALSE(status.isOk());
    EXPECT_NE(status.message().find("damaged"), std::string::npos) << status.message();
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    limits.maxMemberSize = 400000; // under a bound it fits, the same archive reads whole
    backuptest::makeZip(base::Paths::home() / "honest.zip", { { "data", std::string(300000, 'a') } });
    ASSERT_TRUE(backup::detail::extractZip(
        base::Paths::home() / "honest.zip", folder, [](const std::string& name) { return name == "data"; }, limits,
        written)
                    .isOk());
    EXPECT_EQ(backuptest::readBytes(folder / "data"), std::string(300000, 'a'));
    EXPECT_EQ(std::filesystem::status(folder / "data").permissions(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Zip tools write a member's kind in different ways. A member whose external attributes carry
// only permission bits (plain 0600, no file type) used to be refused as "a link or a folder";
// only what the attributes call a link, a folder or a special file is refused, and the refusal
// names which.
TEST(ZipArchive, MemberKindComesFromTheExternalAttributes)
{
    struct Case {
        const char* name;
        unsigned mode;
        unsigned madeBy;
        unsigned dosAttributes;
        const char* refusal; // nullptr: extracted
    };
    const Case cases[] = {
        { "Unix regular file", S_IFREG | 0644, 3, 0, nullptr },
        { "Unix permission bits only", 0600, 3, 0, nullptr },
        { "Unix, no mode at all", 0, 3, 0, nullptr },
        { "MS-DOS archive bit", 0, 0, 0x20, nullptr },
        { "MS-DOS with stray high bits", S_IFLNK | 0777, 0, 0, nullptr },
        { "Unix link", S_IFLNK | 0777, 3, 0, "is a link" },
        { "Unix folder", S_IFDIR | 0700, 3, 0, "is a folder" },
        { "Unix pipe", S_IFIFO | 0600, 3, 0, "is a device, pipe or socket" },
        { "Unix character device", S_IFCHR | 0600, 3, 0, "is a device, pipe or socket" },
        { "MS-DOS folder bit", 0, 0, 0x10, "is a folder" },
        { "Unix permission bits and the MS-DOS folder bit", 0700, 3, 0x10, "is a folder" },
    };
    backup::detail::UnzipLimits limits;
    limits.maxMemberSize = 1 << 20;
    limits.maxTotalSize = 1 << 20;
    const auto accept = [](const std::string& name) { return name == "data"; };
    int n = 0;
    for (const auto& c : cases) {
        const auto folder = base::Paths::home() / ("kind" + std::to_string(n));
        const auto archive = base::Paths::home() / ("kind" + std::to_string(n++) + ".zip");
        std::filesystem::create_directories(folder);
        backuptest::makeZip(archive, { { "data", "some bytes", c.mode, c.madeBy, c.dosAttributes } });
        std::vector<std::string> written;
        auto status = backup::detail::extractZip(archive, folder, accept, limits, written);
        if (!c.refusal) {
            EXPECT_TRUE(status.isOk()) << c.name << ": " << status.message();
            EXPECT_EQ(backuptest::readBytes(folder / "data"), "some bytes") << c.name;
            continue;
        }
        EXPECT_FALSE(status.isOk()) << c.name;
        EXPECT_NE(status.message().find(std::string("\"data\" ") + c.refusal), std::string::npos)
            << c.name << ": " << status.message();
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << c.name;
    }
}

// Bytes this process has handed to write() so far.
std::uint64_t bytesWritten()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "wchar:")
            return value;
    }
    ADD_FAILURE() << "no write count in /proc/self/io";
    return 0;
}

// The bound was per member only: members each just under it, a small archive, wrote gigabytes
// before the refusal. Members too large together are refused, and what is written stays far
// below the bound on all of them.
TEST_F(HostileArchiveTest, MembersTooLargeTogetherAreRefusedBeforeTheyFillTheDisk)
{
    const auto archive = base::Paths::home() / "bombs.tbk";
    const std::vector<std::string> members = { "BPurseApp.sqlite", "BPurseApp.sqlite-wal", "PurseApp.sqlite-wal" };
    backuptest::makeZeroBombs(archive, members, RestoreBackedUpData::kMaxMemberSize - (1 << 20));
    ASSERT_LT(std::filesystem::file_size(archive), 4u << 20);
    const std::string before = backuptest::dump(*context);

    const auto writtenBefore = bytesWritten();
    auto status = RestoreBackedUpData::instance().restore(archive);
    const auto written = bytesWritten() - writtenBefore;
    EXPECT_FALSE(status.isOk());
    EXPECT_NE(status.message().find("too large together"), std::string::npos) << status.message();
    EXPECT_LT(written, std::uint64_t(1) << 20) << "bytes written by the refused restore";
    EXPECT_EQ(backuptest::dump(*context), before);
    EXPECT_FALSE(std::filesystem::exists(base::Paths::documents() / "Unzipped"));
}

// The bound on all members holds while they are read, for archives whose directory fits it:
// members within the bound together unpack whole; past it, the member that crosses it stops
// the unpacking and nothing stays.
TEST(ZipArchive, MembersAreBoundTogether)
{
    const auto accept = [](const std::string&) { return true; };
    backup::detail::UnzipLimits limits;
    limits.maxMemberSize = 1 << 20;
    const std::string member(300000, 'a');
    struct Case {
        const char* name;
        std::uint64_t maxTotalSize;
        bool unpacks;
    };
    const Case cases[] = {
        { "three members within the bound", 900000, true },
        { "the third member crosses the bound", 899999, false },
        { "the first member crosses the bound", 1000, false },
    };
    int n = 0;
    for (const auto& c : cases) {
        const auto folder = base::Paths::home() / ("together" + std::to_string(n));
        const auto archive = base::Paths::home() / ("together" + std::to_string(n++) + ".zip");
        std::filesystem::create_directories(folder);
        backuptest::makeZip(archive, { { "a", member }, { "b", member }, { "c", member } });
        limits.maxTotalSize = c.maxTotalSize;
        std::vector<std::string> written;
        auto status = backup::detail::extractZip(archive, folder, accept, limits, written);
        EXPECT_EQ(status.isOk(), c.unpacks) << c.name << ": " << status.message();
        if (c.unpacks) {
            EXPECT_EQ(written, (std::vector<std::string> { "a", "b", "c" })) << c.name;
            continue;
        }
        EXPECT_NE(status.message().find("too large together"), std::string::npos) << c.name << ": " << status.message();
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << c.name;
    }
}

// Refusals named the files of a restore by their full path, the user's home folder in it, in the
// status and the log. They name them by their place under the home folder.
TEST_F(HostileArchiveTest, RefusalsNameFilesWithoutTheHomeFolder)
{
    const auto archive = base::Paths::home() / "not-sqlite.tbk";
    backuptest::makeZip(archive, { { "BPurseApp.sqlite", std::string(8192, 'x') } });
    auto status = RestoreBackedUpData::instance().restore(archive);
    ASSERT_FALSE(status.isOk());
    const std::string home = base::Paths::home().string();
    EXPECT_NE(status.message().find("Documents/Unzipped/"), std::string::npos) << status.message();
    EXPECT_EQ(status.message().find(home), std::string::npos) << status.message();
    const auto log = backuptest::readBytes(base::Paths::logs() / "tallibo.log");
    EXPECT_NE(log.find("Restore failed"), std::string::npos) << log;
    EXPECT_EQ(log.find(home), std::string::npos) << log;
}

// A backup that cannot be built leaves no archive behind, not even the one of an earlier backup.
TEST_F(HostileArchiveTest, FailedBackupLeavesNoOlderArchive)
{
    base::Status error;
    ASSERT_TRUE(RestoreBackedUpData::instance().generateBackupZipData(error)) << error.message();
    const auto archive = base::Paths::documents() / "TalliboBackup.tbk";
    ASSERT_TRUE(std::filesystem::exists(archive));
    // With no store to copy the build stops half-way, after its work folder was made.
    StoreContext::set(nullptr);
    auto bytes = RestoreBackedUpData::instance().generateBackupZipData(error);
    StoreContext::set(context);
    EXPECT_FALSE(bytes);
    EXPECT_FALSE(error.isOk());
    EXPECT_FALSE(std::filesystem::exists(archive));
    EXPECT_FALSE(std::filesystem::exists(base::Paths::documents() / "Unzipped"));
}

} // namespace
