#include "backup/screens/CloudBackupService.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Calendar.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/base/TimeZone.h"

#include "backup/CloudBackupSettingManager.h"
#include "backup/CloudBackupUtils.h"
#include "backup/RestoreBackedUpData.h"
#include "backup/screens/RestoreBackupProcess.h"

namespace {

// The wall-clock form the backup dates live in (see CloudBackupUtils) and back.
base::Date shifted(base::Date instant)
{
    return instant.dateByAddingTimeInterval(base::TimeZone::device().secondsFromGMT(instant));
}

base::Date unshifted(base::Date wallClock)
{
    return wallClock.dateByAddingTimeInterval(-base::TimeZone::device().secondsFromGMT(wallClock));
}

// When a backup was made: its creation time on the Drive, else the time in its name; nothing
// for a file that tells neither.
std::optional<base::Date> madeAt(const services::DriveFile& file)
{
    if (file.createdTime)
        return file.createdTime;
    if (auto date = CloudBackupUtils::getDateFromFile(file.name))
        return unshifted(*date);
    return std::nullopt;
}

// Newest first; files that tell no time last, in the order listed.
void sortNewestFirst(std::vector<services::DriveFile>& files)
{
    std::stable_sort(files.begin(), files.end(), [](const services::DriveFile& a, const services::DriveFile& b) {
        auto first = madeAt(a);
        auto second = madeAt(b);
        if (!first || !second)
            return first.has_value() && !second.has_value();
        return *first > *second;
    });
}

// Tells `completion` (may be empty) on the main queue.
void answerLater(CloudBackupService::Completion completion, base::Status status)
{
    base::Dispatch::main().async([completion = std::move(completion), status = std::move(status)] {
        if (completion)
            completion(status);
    });
}

// The Drive folder of the backups. While none is known, none, and `completion` is told on the main
// queue that the step failed.
std::optional<std::string> knownFolderId(CloudBackupService::Completion& completion)
{
    auto folderId = CloudBackupSettingManager::getFolderId();
    if (folderId && !folderId->empty())
        return folderId;
    answerLater(std::move(completion), base::Status::notFound("The backup folder on the Drive is not known yet"));
    return std::nullopt;
}

// Writes `bytes` to a new file of mode 0600 under Documents/"Unzipped" whose name is ours alone;
// the path, or an empty one with `failure` set to the error number of what failed.
std::filesystem::path writeDownload(const std::string& bytes, int& failure)
{
    failure = 0;
    std::error_code code;
    const auto folder
        = base::Paths::ensurePrivateFolder(base::Paths::documents() / RestoreBackedUpData::kUnzippedFolder);
    std::string name = (folder / "download-XXXXXX.tbk").string();
    const int fd = ::mkstemps(name.data(), 4);
    if (fd < 0) {
        failure = errno;
        return {};
    }
    bool written = true;
    for (std::size_t done = 0; written && done < bytes.size();) {
        auto wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        written = wrote > 0;
        failure = wrote < 0 ? errno : 0;
        done += written ? std::size_t(wrote) : 0;
    }
    if (::close(fd) != 0 && written) {
        failure = errno;
        written = false;
    }
    if (!written) {
        std::filesystem::remove(name, code);
        return {};
    }
    return name;
}

template <typename Result, typename Work, typename Then>
void inBackground(const std::shared_ptr<CloudBackupService>& service, Work work, Then then)
{
    std::weak_ptr<CloudBackupService> weak = service;
    base::Dispatch::global().async([weak, work = std::move(work), then = std::move(then)]() mutable {
        Result result = work();
        base::Dispatch::main().async([weak, then = std::move(then), result = std::move(result)]() mutable {
            if (auto self = weak.lock())
                then(*self, std::move(result));
        });
    });
}

} // namespace

CloudBackupService::CloudBackupService(std::weak_ptr<ui::ViewController> viewCtrl)
    : viewCtrl_(std::move(viewCtrl))
    , latestBackupTime_(CloudBackupUtils::getCurrentDate())
{
    driveService_.setRetriesFailedRequests(true);
}

std::vector<std::string> CloudBackupService::fileNameArray_() const
{
    std::vector<std::string> names;
    for (const auto& file : fileArray_)
        names.push_back(file.name);
    return names;
}

std::string CloudBackupService::backupFileName(base::Date shiftedDate)
{
    return std::string(kFolderName) + " " + CloudBackupUtils::dateFormatter(shiftedDate) + ".tbk";
}

void CloudBackupService::checkIfFolderExistWithCompletion(Completion completion)
{
    using Folders = services::DriveResult<std::vector<services::DriveFile>>;
    inBackground<Folders>(
        shared_from_this(), [client = driveService_] { return client.listAllFilesAndWait(kFolderQuery); },
        [completion = std::move(completion)](CloudBackupService& self, Folders folders) mutable {
            if (!folders.status) {
                base::log("Error " + folders.status.message());
                if (completion)
                    completion(folders.status);
                return;
            }
            if (folders.value.empty()) {
                self.createFolderWithCompletion(std::move(completion));
                return;
            }
            // Several folders of the name (made by two devices at once): the oldest holds the
            // backups of the longest use, and every device picks the same one.
            auto oldest = std::min_element(folders.value.begin(), folders.value.end(),
                [](const services::DriveFile& a, const services::DriveFile& b) {
                    if (!a.createdTime || !b.createdTime)
                        return a.createdTime.has_value() && !b.createdTime.has_value();
                    return *a.createdTime < *b.createdTime;
                });
            CloudBackupSettingManager::setFolderId(oldest->identifier);
            base::trace("Folder identifier found");
            if (completion)
                completion(base::Status::ok());
        });
}

void CloudBackupService::createFolderWithCompletion(Completion completion)
{
    using Folder = services::DriveResult<services::DriveFile>;
    inBackground<Folder>(
        shared_from_this(), [client = driveService_] { return client.createFolderAndWait(kFolderName); },
        [completion = std::move(completion)](CloudBackupService&, Folder folder) {
            auto made = folder.status;
            if (made && folder.value.identifier.empty())
                made = base::Status::other("the Drive gave the new folder no identifier");
            if (!made) {
                base::log("The backup folder could not be made: " + made.message());
                if (completion)
                    completion(made);
                return;
            }
            CloudBackupSettingManager::setFolderId(folder.value.identifier);
            base::trace("Backup folder made");
            if (completion)
                completion(base::Status::ok());
        });
}

void CloudBackupService::getFileListWithCompletion(Completion completion)
{
    auto folderId = knownFolderId(completion);
    if (!folderId)
        return;
    auto query = "'" + services::DriveClient::escapeQueryText(*folderId) + "' in parents and trashed = false";
    using Files = services::DriveResult<std::vector<services::DriveFile>>;
    inBackground<Files>(
        shared_from_this(), [client = driveService_, query] { return client.listAllFilesAndWait(query); },
        [completion = std::move(completion)](CloudBackupService& self, Files files) {
            if (!files.status) {
                base::log("Callback error " + files.status.message());
                if (completion)
                    completion(files.status);
                return;
            }
            self.fileArray_ = std::move(files.value);
            sortNewestFirst(self.fileArray_);
            base::trace("Backups on the Drive: " + std::to_string(self.fileArray_.size()));
            self.findNewestFile();
            if (self.fileArray_.size() > kKeptBackups)
                self.deleteOldFile();
            if (completion)
                completion(base::Status::ok());
        });
}

void CloudBackupService::findNewestFile()
{
    latestBackupTime_ = CloudBackupUtils::getCurrentDate();
    if (fileArray_.empty())
        return;
    auto newest = madeAt(fileArray_.front());
    if (!newest)
        return;
    latestBackupTime_ = shifted(*newest);
    // Later than what an upload of this device noted only when another device backed up since.
    auto noted = CloudBackupSettingManager::getLastSuccessfulBackupDate();
    if (!noted || *noted < latestBackupTime_) {
        CloudBackupSettingManager::setLastSuccessfulBackup(CloudBackupUtils::dateFormatter(latestBackupTime_));
        CloudBackupSettingManager::setLastSuccessfulBackupDate(latestBackupTime_);
    }
}

void CloudBackupService::deleteOldFile()
{
    // The oldest that tells its time; the newest kKeptBackups are never touched.
    for (auto file = fileArray_.rbegin(); file != fileArray_.rend() - kKeptBackups; ++file) {
        if (!madeAt(*file))
            continue;
        driveService_.deleteFile(file->identifier, [](base::Status status) {
            if (!status)
                base::log("An error occurred: " + status.message());
        });
        return;
    }
}

void CloudBackupService::uploadFileToCloud(Completion completion)
{
    auto folderId = knownFolderId(completion);
    if (!folderId)
        return;
    auto madeShifted = CloudBackupUtils::getCurrentDate();
    using Upload = services::DriveResult<services::DriveFile>;
    inBackground<Upload>(
        shared_from_this(),
        [client = driveService_, folderId = *folderId, name = backupFileName(madeShifted)]() -> Upload {
            base::Status error;
            auto bytes = RestoreBackedUpData::instance().generateBackupZipData(error);
            if (!bytes)
                return { error, {} };
            return client.uploadFileAndWait(name, RestoreBackedUpData::kMimeType, folderId,
                std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        },
        [completion = std::move(completion), madeShifted](CloudBackupService& self, Upload upload) {
            if (!upload.status) {
                base::log("The backup could not be uploaded: " + upload.status.message());
                if (completion)
                    completion(upload.status);
                return;
            }
            self.currentBackupTime_ = upload.value.createdTime ? shifted(*upload.value.createdTime) : madeShifted;
            CloudBackupSettingManager::setLastSuccessfulBackup(
                CloudBackupUtils::dateFormatter(*self.currentBackupTime_));
            CloudBackupSettingManager::setLastSuccessfulBackupDate(*self.currentBackupTime_);
            if (completion)
                completion(base::Status::ok());
        });
}

bool CloudBackupService::isAutomaticBackupDue(
    bool listingWorked, std::size_t backupsOnDrive, std::int64_t backupDay, int daysSinceNewest, int daysInMonth)
{
    if (!listingWorked || backupDay == CloudBackupSettingManager::kNoAutomaticBackup)
        return false;
    if (backupsOnDrive <= 1)
        return true;
    if (backupDay == CloudBackupSettingManager::kWeekly)
        return daysSinceNewest >= 7;
    if (backupDay == CloudBackupSettingManager::kMonthly)
        return daysSinceNewest >= daysInMonth;
    return false;
}

void CloudBackupService::performAutoBackup(bool listingWorked, Completion completion)
{
    auto backupDay = CloudBackupSettingManager::backupDay();
    int days = base::Calendar::current().calendarDaysBetween(latestBackupTime_, CloudBackupUtils::getCurrentDate());
    bool due = isAutomaticBackupDue(
        listingWorked, fileArray_.size(), backupDay, days, CloudBackupUtils::getNumberOfDaysPerMonth());
    base::trace("Automatic backup " + std::string(due ? "due" : "not due") + ": listing "
        + (listingWorked ? "worked" : "failed") + ", " + std::to_string(fileArray_.size())
        + " on the Drive, backup day " + std::to_string(backupDay) + ", " + std::to_string(days)
        + " days since the newest");
    if (!due) {
        if (completion)
            completion(base::Status::other("no automatic backup is due"));
        return;
    }
    uploadFileToCloud([completion = std::move(completion)](const base::Status& uploaded) {
        if (uploaded)
            base::trace("Autobackup success");
        if (completion)
            completion(uploaded);
    });
}

void CloudBackupService::downloadAndRestoreFile(const std::string& identifier, Completion completion)
{
    auto chosen = std::find_if(fileArray_.begin(), fileArray_.end(),
        [&](const services::DriveFile& file) { return file.identifier == identifier; });
    if (identifier.empty() || chosen == fileArray_.end()) {
        base::log("No such backup on the Drive");
        answerLater(std::move(completion), base::Status::notFound("No such backup on the Drive"));
        return;
    }
    using Download = services::DriveResult<std::filesystem::path>;
    inBackground<Download>(
        shared_from_this(),
        [client = driveService_, identifier]() -> Download {
            auto content = client.downloadFileAndWait(identifier);
            if (!content.status)
                return { content.status, {} };
            if (content.value.size() > RestoreBackupProcess::kLargestBackup)
                return { base::Status::refused("the backup is larger than a backup can be"), {} };
            base::trace("Downloaded " + std::to_string(content.value.size()) + " bytes");
            int failure = 0;
            auto path = writeDownload(content.value, failure);
            if (path.empty())
                return { base::Status::error("the download could not be written"
                                 + (failure != 0 ? ": " + std::string(std::strerror(failure)) : std::string()),
                             base::Status::kindOfSystemError(failure)),
                    {} };
            return { base::Status::ok(), path };
        },
        [completion = std::move(completion)](CloudBackupService&, Download download) {
            if (!download.status) {
                base::log("An error occurred: " + download.status.message());
                if (completion)
                    completion(download.status);
                return;
            }
            RestoreBackupProcess::instance().restore(download.value);
            if (completion)
                completion(base::Status::ok());
        });
}
