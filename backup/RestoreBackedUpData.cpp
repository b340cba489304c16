#include "backup/RestoreBackedUpData.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/base/BoundedFile.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/data/Context.h"
#include "platform/data/Store.h"

#include "backup/detail/BackupCheck.h"
#include "backup/detail/StoreMerger.h"
#include "backup/detail/ZipArchive.h"
#include "store/PurseAppModel.h"
#include "store/RowStamps.h"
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

// `message` with the home folder taken out of every path in it: logs and messages name the files
// of a backup by their place under the home folder, never by where the user's home is.
std::string withoutHomeFolder(std::string message)
{
    const std::string home = base::Paths::home().string() + "/";
    for (auto at = message.find(home); at != std::string::npos; at = message.find(home, at))
        message.erase(at, home.size());
    return message;
}

base::Status withoutHomeFolder(const base::Status& status)
{
    return status.withMessage(withoutHomeFolder(status.message()));
}

// A new folder of mode 0700 under Documents/"Unzipped", or an empty path.
std::filesystem::path makePrivateFolder(base::Status& error)
{
    const auto parent
        = base::Paths::ensurePrivateFolder(base::Paths::documents() / RestoreBackedUpData::kUnzippedFolder);
    std::string pattern = (parent / "work-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = base::Status::error(
            "cannot make a work folder under " + parent.filename().string(), base::Status::kindOfSystemError(errno));
        return {};
    }
    return pattern;
}

// Removes a folder made by makePrivateFolder, and "Unzipped" with it when no other work is left
// there.
void removePrivateFolder(const std::filesystem::path& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::remove(folder.parent_path(), ignored);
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

// Gives every income, expense and template without an identity (rows from before there were
// identities) one, and saves them, so that the backup and the live store carry the same ones.
// Only while the context holds no unsaved changes: the save must not commit another thread's
// half-made rows. Rows left without one are matched on their fields by a restore.
base::Status giveIdentities(data::Context& context)
{
    base::Status status;
    context.performAndWait([&] {
        if (context.hasChanges())
            return;
        for (const char* entity : { "Income", "Expense", "RecurringTransactions", "RecurringAccountTransfer" }) {
            data::FetchRequest request { entity };
            request.setPredicate(data::Predicate::format(std::string(RowStamps::kIdentityKey) + " == nil", {}));
            for (const auto& row : context.executeFetchEx(request, status))
                row->setValue(RowStamps::kIdentityKey, RowStamps::newIdentity());
            if (!status)
                break;
        }
        if (status && context.hasChanges())
            status = context.save();
        if (!status) {
            context.rollback();
            status = status.withPrefix("cannot give the rows their identities: ");
        }
    });
    return status;
}

// Takes a snapshot of the committed data into `folder` as the archive's store member, checked
// first by the rules a restore applies, so that no backup is made that a restore would refuse.
// The snapshot is checked as a store of its own (opened, which puts it in WAL mode), and the
// member is a copy of it, one self-contained file.
base::Status takeCheckedSnapshot(const data::Context& live, const std::filesystem::path& folder)
{
    const auto checked = folder / "Checked.sqlite";
    if (auto status = live.store()->copySnapshot(checked, data::Overwrite::No); !status)
        return status;
    const auto& model = live.store()->model();
    if (auto status = backup::detail::checkBackupFile(checked, *model); !status)
        return status.withPrefix("a restore would refuse it: ");
    base::Status error;
    auto store = data::Store::open(checked, model, error);
    if (!store)
        return error;
    {
        auto context = data::Context::make(store);
        if (auto status = backup::detail::checkBackupRows(*context); !status)
            return status.withPrefix("a restore would refuse it: ");
    }
    return store->copySnapshot(folder / kStoreMember, data::Overwrite::No);
}

// Builds the archive at `target` from a snapshot taken into `folder`.
base::Status buildArchive(const std::filesystem::path& folder, const std::filesystem::path& target)
{
    auto context = StoreContext::get();
    if (!context)
        return base::Status::other("the store is not open");
    if (auto status = giveIdentities(*context); !status)
        return status;
    if (auto status = takeCheckedSnapshot(*context, folder); !status)
        return status;
    // The snapshot is one self-contained file; the other two members are there for readers
    // that expect them, and are empty.
    return backup::detail::writeZip(target,
        { { kStoreMember, folder / kStoreMember }, { "BPurseApp.sqlite-shm", {} }, { "BPurseApp.sqlite-wal", {} } });
}

using Refusal = RestoreBackedUpData::Refusal;

// The refusal of a restore that could not write its own files or the live store: for the kinds
// the user can do something about, that kind; otherwise none in particular.
Refusal refusalOfWrite(const base::Status& status)
{
    switch (status.kind()) {
    case base::Status::Kind::DiskFull:
        return Refusal::DiskFull;
    case base::Status::Kind::ReadOnly:
        return Refusal::ReadOnly;
    case base::Status::Kind::Unavailable:
        return Refusal::Locked;
    default:
        return Refusal::Other;
    }
}

Refusal refusalOfZip(backup::detail::ZipRefusal refusal, const base::Status& status)
{
    using Zip = backup::detail::ZipRefusal;
    switch (refusal) {
    case Zip::NotAnArchive:
        return Refusal::NotAnArchive;
    case Zip::Empty:
        return Refusal::EmptyArchive;
    case Zip::TooManyMembers:
        return Refusal::TooManyMembers;
    case Zip::NameLeavesFolder:
        return Refusal::NameLeavesFolder;
    case Zip::UnexpectedMember:
        return Refusal::NotABackup;
    case Zip::TooLarge:
        return Refusal::TooLarge;
    case Zip::Damaged:
        return Refusal::DamagedArchive;
    case Zip::NotWritten:
    case Zip::None:
        break;
    }
    return refusalOfWrite(status);
}

// What the first 100 bytes of an SQLite file tell of it: whether it is one at all, and the schema
// version it was given (PRAGMA user_version, at offset 60, big-endian). A file is taken for one
// only when the fields SQLite fixes hold their values too: a damaged file that keeps the 16 bytes
// of the magic holds anything in the rest, a "version" among it.
struct StoreHeader {
    bool isSQLite = false;
    std::uint32_t version = 0;
};

bool hasSoundFixedFields(const std::array<char, 100>& bytes)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    // The page size: a power of two from 512 to 32768, or 1 for 65536.
    const unsigned pageSize = unsigned(byte(16)) << 8 | byte(17);
    const bool sizeSound = pageSize == 1 || (pageSize >= 512 && pageSize <= 32768 && (pageSize & (pageSize - 1)) == 0);
    // The write and read versions (1: journal, 2: WAL), and the payload fractions 64, 32, 32.
    return sizeSound && (byte(18) == 1 || byte(18) == 2) && (byte(19) == 1 || byte(19) == 2) && byte(21) == 64
        && byte(22) == 32 && byte(23) == 32;
}

StoreHeader readStoreHeader(const std::filesystem::path& path)
{
    constexpr std::string_view kMagic { "SQLite format 3\0", 16 };
    std::array<char, 100> bytes {};
    const auto file = base::BoundedFile::open(path);
    if (file.outcome() != base::BoundedFile::Outcome::Read)
        return {};
    std::size_t got = 0;
    while (got < bytes.size()) {
        const auto n = ::read(file.descriptor(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        got += std::size_t(n);
    }
    if (std::string_view(bytes.data(), kMagic.size()) != kMagic || !hasSoundFixedFields(bytes))
        return {};
    std::uint32_t version = 0;
    for (int at = 60; at < 64; ++at)
        version = version << 8 | static_cast<unsigned char>(bytes[std::size_t(at)]);
    return { true, version };
}

// Why the check of a backup's store file (`status`) refused it. Every store of ours is an SQLite
// file with a schema version from 1 up: a file without a sound header is damaged; one that SQLite
// read whole and found of a version past ours (the check's Refused) comes from a newer version;
// one with none, or a sound file whose tables are not ours, is another program's; one of our
// versions that fails the integrity check, or that SQLite cannot read, is damaged.
Refusal refusalOfStoreCheck(const std::filesystem::path& file, const base::Status& status, int ourVersion)
{
    using Kind = base::Status::Kind;
    if (status.kind() == Kind::DiskFull)
        return Refusal::DiskFull;
    const auto header = readStoreHeader(file);
    if (!header.isSQLite)
        return Refusal::DamagedStore;
    if (header.version > std::uint32_t(ourVersion))
        return status.kind() == Kind::Refused ? Refusal::NewerStore : Refusal::DamagedStore;
    if (header.version == 0)
        return Refusal::ForeignStore;
    if (status.kind() == Kind::Damaged || status.kind() == Kind::NotFound)
        return Refusal::DamagedStore;
    return Refusal::ForeignStore;
}

// Why the merge into the live store failed: the backup's rows (Damaged, see damagedBackup), or
// the live store's write.
Refusal refusalOfMerge(const base::Status& status)
{
    if (status.kind() == base::Status::Kind::Damaged)
        return Refusal::DamagedStore;
    return refusalOfWrite(status);
}

} // namespace

RestoreBackedUpData& RestoreBackedUpData::instance()
{
    static RestoreBackedUpData shared = [] {
        RestoreBackedUpData made;
        made.removeLeftoverWorkFolders();
        return made;
    }();
    return shared;
}

void RestoreBackedUpData::removeLeftoverWorkFolders() const
{
    std::error_code code;
    const auto folder = applicationDocumentsDirectory() / kUnzippedFolder;
    if (std::filesystem::remove_all(folder, code) > 0 && !code)
        base::trace("Removed the work folders an earlier backup or restore left in " + folder.filename().string());
}

std::optional<std::vector<std::uint8_t>> RestoreBackedUpData::generateBackupZipData(base::Status& error) const
{
    const auto archive = applicationDocumentsDirectory() / kArchiveName;
    std::error_code code;
    std::filesystem::remove(archive, code);
    std::filesystem::path folder;
    auto fail = [&](const base::Status& reason) -> std::optional<std::vector<std::uint8_t>> {
        if (!folder.empty())
            removePrivateFolder(folder);
        error = withoutHomeFolder(reason).withPrefix("Backup failed: ");
        base::log(error.message());
        return std::nullopt;
    };

    // Built in a folder of its own, so that two backups at once never share a file, and handed
    // on only when complete.
    base::Status status;
    folder = makePrivateFolder(status);
    if (folder.empty())
        return fail(status);
    const auto built = folder / kArchiveName;
    if (status = buildArchive(folder, built); !status)
        return fail(status);
    auto bytes = readFile(built);
    if (!bytes)
        return fail(base::Status::other("cannot read " + built.filename().string() + " back"));
    std::filesystem::rename(built, archive, code);
    if (code)
        return fail(base::Status::systemError("cannot rename " + built.filename().string(), code));
    removePrivateFolder(folder);
    error = base::Status::ok();
    return bytes;
}

std::unique_ptr<UnpackedBackup> RestoreBackedUpData::unzipFileFor(
    const std::filesystem::path& archive, base::Status& error, Refusal* refusal) const
{
    Refusal unasked = Refusal::None;
    Refusal& why = refusal ? *refusal : unasked;
    why = Refusal::None;
    auto folder = makePrivateFolder(error);
    if (folder.empty()) {
        why = refusalOfWrite(error);
        return nullptr;
    }
    auto fail = [&](base::Status status, Refusal reason) -> std::unique_ptr<UnpackedBackup> {
        removePrivateFolder(folder);
        error = withoutHomeFolder(status);
        why = reason;
        return nullptr;
    };
    backup::detail::UnzipLimits limits;
    limits.maxMembers = kMemberNames.size();
    limits.maxMemberSize = kMaxMemberSize;
    limits.maxTotalSize = kMaxUnpackedSize;
    std::vector<std::string> written;
    backup::detail::ZipRefusal zipRefusal = backup::detail::ZipRefusal::None;
    if (auto status = backup::detail::extractZip(archive, folder, isMemberName, limits, written, &zipRefusal); !status)
        return fail(status, refusalOfZip(zipRefusal, status));
    std::filesystem::path store;
    for (const char* name : { kStoreMember, kOlderStoreMember }) {
        if (std::find(written.begin(), written.end(), name) != written.end()) {
            store = folder / name;
            break;
        }
    }
    if (store.empty())
        return fail(base::Status::other("cannot unpack " + archive.filename().string() + ": it holds no store"),
            Refusal::NotABackup);
    // The shared-memory files are a cache that SQLite rebuilds; one from outside is not trusted.
    std::error_code ignored;
    for (const char* name : { "BPurseApp.sqlite-shm", "PurseApp.sqlite-shm" })
        std::filesystem::remove(folder / name, ignored);
    error = base::Status::ok();
    return std::make_unique<UnpackedBackup>(folder, store);
}

namespace {

// The checks and the merge of RestoreBackedUpData::merge; `refusal` says why it failed.
base::Status mergeUnpacked(const UnpackedBackup& backup, RestoreBackedUpData::Notes* notes,
    const std::function<void(double)>& progress, Refusal& refusal)
{
    refusal = Refusal::Other;
    auto live = StoreContext::get();
    if (!live)
        return base::Status::other("the store is not open");
    const auto model = live->store()->model();
    // 1. A sound file of our schema, checked as it came, with no value larger than a text may be.
    if (auto status = backup::detail::checkBackupFile(backup.storeFile(), *model); !status) {
        refusal = refusalOfStoreCheck(backup.storeFile(), status, model->version());
        return status;
    }
    // 2. Opened under a name of our own, with its log when it has one, and brought forward when
    //    it is older. The folder is private, so the checked file is the file opened.
    const auto checked = backup.folder() / "Checked.sqlite";
    const auto log = std::filesystem::path(backup.storeFile().string() + "-wal");
    std::error_code code;
    std::filesystem::rename(backup.storeFile(), checked, code);
    if (!code && std::filesystem::exists(log, code) && std::filesystem::file_size(log, code) > 0 && !code)
        std::filesystem::rename(log, checked.string() + "-wal", code);
    if (code) {
        auto status = base::Status::systemError("cannot set the backup store aside", code);
        refusal = refusalOfWrite(status);
        return status;
    }
    base::Status error;
    auto store = data::Store::open(checked, model, error);
    if (!store) {
        refusal = refusalOfMerge(error);
        return error;
    }
    // The checks above read the store with its log; a log the open would not replay leaves
    // another store than the one checked.
    if (store->setAsideLog()) {
        refusal = Refusal::DamagedStore;
        return base::Status::damaged(
            "the backup is damaged: its log is not its store's (" + store->setAsideLog()->reason + ")");
    }
    auto context = data::Context::make(store);
    // 3. Merged in one transaction of the live store, each table checked as it is read.
    backup::detail::StoreMerger merger(live, context, progress);
    if (auto status = merger.merge(); !status) {
        refusal = refusalOfMerge(status);
        if (!merger.totalTooLarge().empty()) {
            refusal = Refusal::TotalTooLarge;
            if (notes)
                notes->totalTooLarge = merger.totalTooLarge();
        }
        return status;
    }
    refusal = Refusal::None;
    for (const auto& account : merger.renamedAccounts())
        base::trace("Restore: the account \"" + account.name + "\" came in as \"" + account.newName + "\"");
    if (merger.repairedTexts() > 0)
        base::log("Restore: " + std::to_string(merger.repairedTexts())
            + " text(s) of the backup were not valid UTF-8 or held control characters, and were made valid");
    if (notes)
        *notes = { merger.renamedAccounts(), merger.repairedTexts(), {} };
    return {};
}

} // namespace

base::Status RestoreBackedUpData::merge(
    const UnpackedBackup& backup, Notes* notes, const std::function<void(double)>& progress, Refusal* refusal) const
{
    Refusal why = Refusal::None;
    auto status = withoutHomeFolder(mergeUnpacked(backup, notes, progress, why));
    if (refusal)
        *refusal = why;
    return status;
}

base::Status RestoreBackedUpData::restore(const std::filesystem::path& archive, Notes* notes, Refusal* refusal) const
{
    base::Status status;
    auto unpacked = unzipFileFor(archive, status, refusal);
    if (!unpacked)
        base::log("Restore refused: " + status.message());
    else if (status = merge(*unpacked, notes, {}, refusal); !status)
        base::log("Restore failed: " + status.message());
    else
        base::trace("Restore successful");
    return status;
}

std::string RestoreBackedUpData::renamedAccountsMessage(const std::vector<RenamedAccount>& renamed)
{
    const std::string pattern = base::L("The account \"%1\" was restored as \"%2\".");
    std::string text;
    for (const auto& account : renamed) {
        if (!text.empty())
            text += "\n";
        text += base::filled(pattern, { account.name, account.newName });
    }
    return text;
}

std::string RestoreBackedUpData::repairedTextsMessage(std::size_t repairedTexts)
{
    if (repairedTexts == 0)
        return {};
    return base::L("Some names or notes in the backup held characters that are not valid text; they were replaced "
                   "or left out.");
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
