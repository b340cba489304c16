#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Status.h"

#include "backup/UnpackedBackup.h"

// The store work of backup and restore.
//
// The backup file is a zip archive (extension "tbk") with three members in this order:
// "BPurseApp.sqlite", a consistent copy of the committed data, and "BPurseApp.sqlite-shm" and
// "BPurseApp.sqlite-wal", written empty. Older backups name their members "PurseApp.sqlite",
// "PurseApp.sqlite-shm" and "PurseApp.sqlite-wal"; both forms are read.
//
// A restore unpacks the archive into a private folder under Documents/"Unzipped", checks the
// store in it (a sound file of our schema, every text within the store's bound, account ids unique,
// every row's account present, every income and expense dated, every total within the digits of
// an amount), and merges it into the
// live store (the app context, StoreContext) in one transaction, by identity: what the live store
// lacks is added, nothing is doubled, nothing is deleted, and restoring the same backup again
// changes nothing. Categories, use counters and the account order are de-duplicated in the same
// transaction, and the order renumbered 1..n: the live accounts first, in their order, then those
// the backup adds, in the backup's order. The live default account stays the one default. An
// account that comes in with the name of another gets a free name, which the restore reports; but
// the empty "Home" account a fresh install made by itself, never changed and holding nothing, gives
// way to the backup's account of its name (and passes it the default and its place in the order).
// The private folder goes when the restore ends, and "Unzipped" with it when nothing else is using
// it. Afterwards the caller settles the default account and the screens.
//
//     base::Status error;
//     auto bytes = RestoreBackedUpData::instance().generateBackupZipData(error);
//     ...
//     RestoreBackedUpData::Refusal refusal;
//     if (auto status = RestoreBackedUpData::instance().restore(archivePath, nullptr, &refusal); !status)
//         show RestoreBackupProcess::refusalMessage(refusal);   // status.message() is for the log
//
// One shared instance, holding nothing between calls. Any thread; a restore works under the app
// context's lock, so other writers of the store wait for it.
class RestoreBackedUpData {
public:
    // The first call removes what backups and restores of an earlier run that was killed left
    // under Documents/"Unzipped" (see removeLeftoverWorkFolders).
    static RestoreBackedUpData& instance();

    // An account of the backup that came in under another name, because an account of the live
    // store had its name (ignoring case).
    struct RenamedAccount {
        std::string name; // its name in the backup
        std::string newName; // the free name it was given: "Home (2)"
    };

    // What a restore told of as it went in: the accounts that came in under a free name, and how
    // many of the backup's texts (names, notes) held what is not valid text (bytes that are not
    // UTF-8, control characters) and were made valid as they came in (see
    // repairedTextsMessage).
    struct Notes {
        std::vector<RenamedAccount> renamedAccounts;
        std::size_t repairedTexts = 0;
        // Of a merge refused as TotalTooLarge: the account whose totals would pass the largest
        // amount.
        std::string totalTooLarge;
    };

    // Why a restore did not go in, so that the user is told the cause; the status keeps the detail
    // for the log.
    enum class Refusal {
        None, // it went in
        Unreadable, // the backup file cannot be read
        NotAnArchive, // the file is not a zip archive
        EmptyArchive, // the file is a zip archive without members
        NameLeavesFolder, // a member's name would write outside the folder it is unpacked into
        NotABackup, // members no backup has: other names, links or folders, twice the same, none a store
        TooLarge, // the file, or its members unpacked, are larger than a backup can be
        TooManyMembers, // more members than a backup has
        DamagedArchive, // the archive cannot be read to its end
        DamagedStore, // the backup's store is damaged, or holds what a store of ours never holds
        ForeignStore, // the backup's store is another program's
        NewerStore, // a newer version of the app wrote the backup's store
        TotalTooLarge, // an account's totals would pass the largest amount (Notes::totalTooLarge names it)
        Locked, // another program held the data past the store's bound
        DiskFull, // there was no room to unpack or merge it
        ReadOnly, // the data file may only be read
        Other, // none of the above
    };

    // File and folder names under the Documents folder.
    static constexpr const char* kArchiveName = "TalliboBackup.tbk";
    static constexpr const char* kUnzippedFolder = "Unzipped";
    static constexpr const char* kMimeType = "application/tallibobackup";
    // Every member of a backup is refused beyond this size, and a backup whose members together
    // pass kMaxUnpackedSize (a store of the largest size with its log) is refused as it is unpacked.
    static constexpr std::uint64_t kMaxMemberSize = std::uint64_t(256) << 20;
    static constexpr std::uint64_t kMaxUnpackedSize = 2 * kMaxMemberSize;

    // Builds the archive Documents/"TalliboBackup.tbk" from a snapshot of the committed data and
    // answers its bytes. Rows and templates that have no identity yet (from a store of an older
    // version) are given one, and saved, first. The snapshot is checked by the rules a restore
    // applies (see merge()) before the archive is written: a store holding what a restore refuses
    // (a text past its bound, an income without a date ...) makes no backup, and `error` says
    // why. The archive is built in a new folder of its own and moved into place
    // when complete; the archive of an earlier backup is removed first, so on failure (nothing, with `error` filled) no
    // archive is left that could be sent in its place. A failure for want of room has the kind
    // DiskFull.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> generateBackupZipData(base::Status& error) const;

    // Unpacks a backup archive into a new private folder. Only the six member names of the two
    // forms are accepted, each once, with at most kMaxMemberSize bytes (kMaxUnpackedSize for all of
    // them) and no links; anything
    // else refuses the whole archive and nothing stays on disk. Nothing, with `error` filled, on
    // failure; `refusal`, when given, says why (None on success).
    [[nodiscard]] std::unique_ptr<UnpackedBackup> unzipFileFor(
        const std::filesystem::path& archive, base::Status& error, Refusal* refusal = nullptr) const;

    // Checks the unpacked store (a sound SQLite file of our schema at our version or an older
    // one, brought forward in place; then its contents, see above) and merges it into the live
    // store in one transaction. The live store is unchanged on failure, and the status says why.
    // Every text comes in as valid UTF-8 without control characters (a note keeps its line
    // breaks). `notes`, when given, receives what the user is told of a successful merge.
    // `progress`, when given, is told how far the merge is (0 to 1) now and then, on the merging
    // thread. `refusal`, when given, says why a failed merge did not go in (None on success), and
    // `notes` then names what was too large when that was why.
    [[nodiscard]] base::Status merge(const UnpackedBackup& backup, Notes* notes = nullptr,
        const std::function<void(double done)>& progress = {}, Refusal* refusal = nullptr) const;

    // unzipFileFor, then merge; the private folder is removed either way, and "Unzipped" too
    // when nothing else is left in it.
    [[nodiscard]] base::Status restore(
        const std::filesystem::path& archive, Notes* notes = nullptr, Refusal* refusal = nullptr) const;

    // The note for the user about accounts a restore renamed, localised, one line each:
    // "The account "Home" was restored as "Home (2)"."; empty for none.
    static std::string renamedAccountsMessage(const std::vector<RenamedAccount>& renamed);
    // The note for the user about texts a restore made valid, localised; empty for none.
    static std::string repairedTextsMessage(std::size_t repairedTexts);

    // Removes Documents/"Unzipped" with whatever work folders a killed backup or restore left in
    // it. Requires: no backup or restore of this process is running (the store's process lock
    // keeps other processes away).
    void removeLeftoverWorkFolders() const;

    // The date of a time stamp of seconds since 1970.
    base::Date convertTimeStampToDateString(double seconds) const;
    // Removes Documents/`name` (a file or a folder); errors are ignored. Requires: `name` is a
    // plain name under Documents, not a path.
    void deleteFolder(const std::string& name) const;
    std::filesystem::path applicationDocumentsDirectory() const;
};
