#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Status.h"
#include "platform/services/DriveClient.h"

namespace ui {
class ViewController;
}

// Keeps the user's backups on the Drive, in the folder "TalliboBackup" at the top of the Drive:
// finds or makes the folder, lists the backups in it (newest first, by their creation time on
// the Drive) and keeps the newest two, uploads a new backup ("TalliboBackup dd-MMM-yyyy
// HH:mm.tbk", the local wall-clock time in a 24-hour, language-free form), decides whether an
// automatic backup is due, and downloads a chosen backup by its identifier into a temporary file
// of its own naming for the restore, which asks first (RestoreBackupProcess).
//
// "Last successful backup" is written by a successful upload, and by a listing from the newest
// backup on the Drive.
//
// Every completion is told ok or why the step failed (its kind names a full disk, a backup that
// is not there ...) and comes on the main queue; the requests run on a background thread. A service belongs to the
// screen or controller that made it; a completion whose service is gone is not called. Main thread; made with
// std::make_shared.
class CloudBackupService : public std::enable_shared_from_this<CloudBackupService> {
public:
    using Completion = std::function<void(const base::Status&)>;

    static constexpr const char* kFolderName = "TalliboBackup";
    static constexpr const char* kFolderQuery
        = "name = 'TalliboBackup' and mimeType = 'application/vnd.google-apps.folder' and trashed = false and "
          "'root' in parents";
    // How many backups the Drive keeps: a listing that finds more deletes the oldest.
    static constexpr std::size_t kKeptBackups = 2;

    explicit CloudBackupService(std::weak_ptr<ui::ViewController> viewCtrl = {});

    services::DriveClient& driveService() { return driveService_; }

    // Finds the backup folder (the oldest of several) or makes it, and stores its identifier;
    // ok only once an identifier is stored.
    void checkIfFolderExistWithCompletion(Completion completion);
    void createFolderWithCompletion(Completion completion);
    // Lists the backups of the stored folder; on success keeps them newest first, notes the
    // newest as the last successful backup and deletes the oldest beyond kKeptBackups. A failed
    // listing keeps the previous one.
    void getFileListWithCompletion(Completion completion);
    // Uploads a backup of the store now.
    void uploadFileToCloud(Completion completion);
    // After a listing (whether it worked or not): uploads when an automatic backup is due.
    // `completion` (may be empty) is told ok when one was uploaded, else why not (none was due,
    // or the upload failed).
    void performAutoBackup(bool listingWorked, Completion completion = {});
    // Downloads the backup with this Drive identifier (one of the last listing) and hands it to
    // the restore, which asks first. Not ok, with nothing downloaded, for an identifier the last
    // listing does not hold (NotFound) or a failed download (of kind DiskFull when it could not
    // be written for want of room).
    void downloadAndRestoreFile(const std::string& identifier, Completion completion);

    // The rule of the automatic backup: never after a failed listing or with "No automatic
    // backup"; with at most one backup on the Drive always; else weekly after 7 days since the
    // newest backup, monthly after as many days as the current month has.
    static bool isAutomaticBackupDue(
        bool listingWorked, std::size_t backupsOnDrive, std::int64_t backupDay, int daysSinceNewest, int daysInMonth);

    // The Drive name of a backup made at the shifted time `shifted`.
    static std::string backupFileName(base::Date shifted);

    // The last listing, newest first, and its names.
    const std::vector<services::DriveFile>& fileArray() const { return fileArray_; }
    std::vector<std::string> fileNameArray_() const;
    // The newest backup of the last listing, as a shifted date; the shifted now when it was empty.
    base::Date latestBackupTime() const { return latestBackupTime_; }
    // When the last upload of this service was made (shifted), if it made one.
    std::optional<base::Date> currentBackupTime() const { return currentBackupTime_; }

private:
    void findNewestFile();
    void deleteOldFile();

    std::weak_ptr<ui::ViewController> viewCtrl_;
    services::DriveClient driveService_;
    std::vector<services::DriveFile> fileArray_;
    base::Date latestBackupTime_;
    std::optional<base::Date> currentBackupTime_;
};
