#include "backup/RestoreBackedUpData.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include <sys/stat.h>

#include "backup/detail/StoreMerger.h"
#include "backup/detail/ZipArchive.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/data/Context.h"
#include "platform/data/Store.h"
#include "store/PurseAppModel.h"
#include "store/StoreContext.h"

namespace {

constexpr const char* kStoreMember = "BPurseApp.sqlite";
constexpr const char* kOlderStoreMember = "PurseApp.sqlite";
constexpr std::array<const char*, 6> kMemberNames = { "BPurseApp.sqlite", "BPurseApp.sqlite-shm",
    "BPurseApp.sqlite-wal", "PurseApp.sqlite", "PurseApp.sqlite-shm", "PurseApp.sqlite-wal" };

bool isMemberName(const std::string& name)
{
    for (const char* known : kMemberNames) {
        if (name == known)
            return true;
    }
    return false;
}

// A new folder of mode 0700 under Documents/"Unzipped", or an empty path.
std::filesystem::path makePrivateFolder(base::Status& error)
{
    std::error_code code;
    const auto parent = base::Paths::documents() / RestoreBackedUpData::kUnzippedFolder;
    std::filesystem::create_directories(parent, code);
    std::string pattern = (parent / "work-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = base::Status::error("cannot make a folder under " + parent.string());
        return {};
    }
    return pattern;
}

std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// Builds the archive at `target` from a snapshot taken into `folder`.
base::Status buildArchive(const std::filesystem::path& folder, const std::filesystem::path& target)
{
    auto context = StoreContext::get();
    if (!context)
        return base::Status::error("the store is not open");
    const auto snapshot = folder / kStoreMember;
    if (auto status = context->store()->copySnapshot(snapshot, data::Overwrite::No); !status)
        return status;
    // The snapshot is one self-contained file; the other two members are there for readers
    // that expect them, and are empty.
    return backup::detail::writeZip(
        target, { { kStoreMember, snapshot }, { "BPurseApp.sqlite-shm", {} }, { "BPurseApp.sqlite-wal", {} } });
}

} // namespace

RestoreBackedUpData& RestoreBackedUpData::instance()
{
    static RestoreBackedUpData shared;
    return shared;
}

std::string RestoreBackedUpData::failureMessage()
{
    return base::L("Restore not successful! Please try again.");
}

std::optional<std::vector<std::uint8_t>> RestoreBackedUpData::generateBackupZipData(base::Status& error) const
{
    const auto archive = applicationDocumentsDirectory() / kArchiveName;
    std::error_code code;
    std::filesystem::remove(archive, code);
    std::filesystem::path folder;
    auto fail = [&](const std::string& reason) -> std::optional<std::vector<std::uint8_t>> {
        if (!folder.empty())
            std::filesystem::remove_all(folder, code);
        error = base::Status::error("Backup failed: " + reason);
        base::log(error.message());
        return std::nullopt;
    };

    // Built in a folder of its own, so that two backups at once never share a file, and handed
    // on only when complete.
    base::Status status;
    folder = makePrivateFolder(status);
    if (folder.empty())
        return fail(status.message());
    const auto built = folder / kArchiveName;
    if (status = buildArchive(folder, built); !status)
        return fail(status.message());
    auto bytes = readFile(built);
    if (!bytes)
        return fail("cannot read " + built.string() + " back");
    std::filesystem::rename(built, archive, code);
    if (code)
        return fail("cannot rename " + built.string() + ": " + code.message());
    std::filesystem::remove_all(folder, code);
    error = base::Status::ok();
    return bytes;
}

std::unique_ptr<UnpackedBackup> RestoreBackedUpData::unzipFileFor(
    const std::filesystem::path& archive, base::Status& error) const
{
    auto folder = makePrivateFolder(error);
    if (folder.empty())
        return nullptr;
    auto fail = [&](base::Status status) -> std::unique_ptr<UnpackedBackup> {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        error = std::move(status);
        return nullptr;
    };
    backup::detail::UnzipLimits limits;
    limits.maxMembers = kMemberNames.size();
    limits.maxMemberSize = kMaxMemberSize;
    std::vector<std::string> written;
    if (auto status = backup::detail::extractZip(archive, folder, isMemberName, limits, written); !status)
        return fail(status);
    std::filesystem::path store;
    for (const char* name : { kStoreMember, kOlderStoreMember }) {
        if (std::find(written.begin(), written.end(), name) != written.end()) {
            store = folder / name;
            break;
        }
    }
    if (store.empty())
        return fail(base::Status::error("cannot unpack " + archive.filename().string() + ": it holds no store"));
    // The shared-memory files are a cache that SQLite rebuilds; one from outside is not trusted.
    std::error_code ignored;
    for (const char* name : { "BPurseApp.sqlite-shm", "PurseApp.sqlite-shm" })
        std::filesystem::remove(folder / name, ignored);
    error = base::Status::ok();
    return std::make_unique<UnpackedBackup>(folder, store);
}

base::Status RestoreBackedUpData::merge(const UnpackedBackup& backup) const
{
    auto live = StoreContext::get();
    if (!live)
        return base::Status::error("the store is not open");
    const auto model = live->store()->model();
    // 1. A sound file of our schema, checked as it came.
    if (auto status = data::Store::checkFile(backup.storeFile(), *model); !status)
        return status;
    // 2. Opened from a copy, which is brought forward when it is older.
    const auto copy = backup.folder() / "Checked.sqlite";
    std::error_code code;
    std::filesystem::copy_file(backup.storeFile(), copy, code);
    const auto log = std::filesystem::path(backup.storeFile().string() + "-wal");
    if (!code && std::filesystem::exists(log) && std::filesystem::file_size(log, code) > 0 && !code)
        std::filesystem::copy_file(log, copy.string() + "-wal", code);
    if (code)
        return base::Status::error("cannot copy the backup store: " + code.message());
    base::Status error;
    auto store = data::Store::open(copy, model, error);
    if (!store)
        return error;
    auto context = data::Context::make(store);
    // 3. Merged in one transaction of the live store.
    return backup::detail::StoreMerger(live, context).merge();
}

base::Status RestoreBackedUpData::restore(const std::filesystem::path& archive) const
{
    base::Status error;
    auto unpacked = unzipFileFor(archive, error);
    if (!unpacked) {
        base::log("Restore refused: " + error.message());
        return error;
    }
    if (auto status = merge(*unpacked); !status) {
        base::log("Restore failed: " + status.message());
        return status;
    }
    base::log("Restore successful");
    return {};
}

base::Date RestoreBackedUpData::convertTimeStampToDateString(double seconds) const
{
    return base::Date(seconds);
}

void RestoreBackedUpData::deleteFolder(const std::string& name) const
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(applicationDocumentsDirectory() / name, ignored);
}

std::filesystem::path RestoreBackedUpData::applicationDocumentsDirectory() const
{
    return base::Paths::documents();
}
