#include "backup/screens/RestoreBackupProcess.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/BoundedFile.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Paths.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/Window.h"

#include "accounts/AccountReordering.h"
#include "backup/screens/RestoreProgressView.h"
#include "interface/AppCentral.h"
#include "interface/ConfirmAlert.h"
#include "interface/FailureText.h"
#include "interface/MessageAlert.h"
#include "recurring/RecurringPassGate.h"

namespace {

// The share of the bar at which the merge starts and ends.
constexpr float kMergeStart = 0.25f;
constexpr float kMergeEnd = 0.95f;

bool endsWithBackupExtension(std::string_view name)
{
    constexpr std::string_view kExtension = ".tbk";
    if (name.size() < kExtension.size())
        return false;
    auto tail = name.substr(name.size() - kExtension.size());
    return std::equal(tail.begin(), tail.end(), kExtension.begin(),
        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

using Refusal = RestoreBackedUpData::Refusal;

// Copies `file` into a new file of mode 0600 under Documents/"Unzipped" (a folder of mode 0700
// whose leftovers the next start removes), at most kLargestBackup bytes. The copy's path, or
// an empty path with `error` filled and `refusal` saying why.
std::filesystem::path privateCopy(const std::filesystem::path& file, base::Status& error, Refusal& refusal)
{
    std::error_code code;
    refusal = Refusal::Unreadable;
    // Checked on the opened file itself, which nothing can swap for a pipe or a device afterwards.
    auto source = base::BoundedFile::open(file);
    if (source.outcome() == base::BoundedFile::Outcome::NotRegular
        || source.outcome() == base::BoundedFile::Outcome::Absent) {
        error = base::Status::other("the opened file is not a readable file");
        return {};
    }
    if (source.outcome() != base::BoundedFile::Outcome::Read) {
        error = base::Status::other("the opened file cannot be read");
        return {};
    }
    const auto folder
        = base::Paths::ensurePrivateFolder(base::Paths::documents() / RestoreBackedUpData::kUnzippedFolder);
    std::string name = (folder / "opened-XXXXXX.tbk").string();
    const int fd = ::mkstemps(name.data(), 4);
    if (fd < 0) {
        refusal = base::Status::kindOfSystemError(errno) == base::Status::Kind::DiskFull ? Refusal::DiskFull
                                                                                         : Refusal::Other;
        error = base::Status::error(
            "cannot make a private copy: " + std::string(std::strerror(errno)), base::Status::kindOfSystemError(errno));
        return {};
    }
    std::uintmax_t copied = 0;
    int writeFailure = 0; // the error number of a failed write or close
    bool written = true;
    bool finished = false;
    std::vector<char> buffer(256 * 1024);
    while (written && !finished) {
        auto read = ::read(source.descriptor(), buffer.data(), buffer.size());
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0) {
            finished = read == 0;
            break;
        }
        auto got = std::size_t(read);
        copied += got;
        if (copied > RestoreBackupProcess::kLargestBackup)
            break;
        for (std::size_t done = 0; written && done < got;) {
            auto wrote = ::write(fd, buffer.data() + done, got - done);
            if (wrote < 0 && errno == EINTR)
                continue;
            written = wrote > 0;
            writeFailure = wrote < 0 ? errno : 0;
            done += written ? std::size_t(wrote) : 0;
        }
    }
    bool complete = written && finished && copied <= RestoreBackupProcess::kLargestBackup;
    if (::close(fd) != 0) {
        writeFailure = writeFailure != 0 ? writeFailure : errno;
        complete = false;
    }
    if (!complete) {
        std::filesystem::remove(name, code);
        refusal = copied > RestoreBackupProcess::kLargestBackup                             ? Refusal::TooLarge
            : writeFailure == 0                                                             ? Refusal::Unreadable
            : base::Status::kindOfSystemError(writeFailure) == base::Status::Kind::DiskFull ? Refusal::DiskFull
                                                                                            : Refusal::Other;
        error = copied > RestoreBackupProcess::kLargestBackup
            ? base::Status::other("the opened file is larger than a backup can be")
            : base::Status::error("the opened file could not be copied"
                    + (writeFailure != 0 ? ": " + std::string(std::strerror(writeFailure)) : std::string()),
                base::Status::kindOfSystemError(writeFailure));
        return {};
    }
    error = base::Status::ok();
    refusal = Refusal::None;
    return name;
}

// Removes a backup file of our own (a copy or a download), and "Unzipped" with it when it was the
// last thing there.
void removeOwnFile(const std::filesystem::path& file)
{
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    if (file.parent_path().filename() == RestoreBackedUpData::kUnzippedFolder)
        std::filesystem::remove(file.parent_path(), ignored);
}

void showAlert(const std::string& message, bool worked)
{
    base::trace(std::string("Restore alert: ") + (worked ? "success" : "failure"));
    MessageAlert::show("", message, [] { base::trace("Restore alert closed"); });
}

} // namespace

RestoreBackupProcess& RestoreBackupProcess::instance()
{
    static base::NoDestructor<RestoreBackupProcess> shared;
    return *shared;
}

bool RestoreBackupProcess::isBackupFileName(std::string_view name)
{
    return endsWithBackupExtension(name);
}

std::string RestoreBackupProcess::confirmationMessage()
{
    return base::L(
        "Are you sure, you want to Restore Backup data ? Restoring data will add more accounts from the backup");
}

std::string RestoreBackupProcess::successMessage()
{
    return base::L("The backup was restored.");
}

std::string RestoreBackupProcess::refusalMessage(Refusal refusal, const RestoreBackedUpData::Notes& notes)
{
    switch (refusal) {
    case Refusal::Unreadable:
        return base::L("Restore not successful: the backup file cannot be read. Your data was not changed.");
    case Refusal::NotAnArchive:
        return base::L("Restore not successful: this file is not a Tallibo backup (it is not a zip archive). Your "
                       "data was not changed.");
    case Refusal::EmptyArchive:
        return base::L("Restore not successful: this zip archive is empty, so it holds no backup. Your data was not "
                       "changed.");
    case Refusal::NameLeavesFolder:
        return base::L("Restore not successful: the backup holds files named to be written outside its folder, "
                       "which no Tallibo backup does, so nothing of it was unpacked. Your data was not changed.");
    case Refusal::NotABackup:
        return base::L("Restore not successful: this file holds other files than a Tallibo backup does. Your data "
                       "was not changed.");
    case Refusal::TooLarge:
        return base::L("Restore not successful: the backup is larger than a Tallibo backup can be. Your data was "
                       "not changed.");
    case Refusal::TooManyMembers:
        return base::L("Restore not successful: the backup holds more files than a Tallibo backup does. Your data "
                       "was not changed.");
    case Refusal::DamagedArchive:
        return base::L("Restore not successful: the backup file is damaged. Your data was not changed. If you have "
                       "another copy of this backup, restore that one.");
    case Refusal::DamagedStore:
        return base::L("Restore not successful: the data in the backup is damaged. Your data was not changed. If "
                       "you have another copy of this backup, restore that one.");
    case Refusal::ForeignStore:
        return base::L("Restore not successful: the backup holds another program's data, not Tallibo's. Your data "
                       "was not changed.");
    case Refusal::NewerStore:
        return base::L("Restore not successful: a newer version of Tallibo made this backup. Your data was not "
                       "changed. Please update Tallibo, then restore the backup again.");
    case Refusal::TotalTooLarge:
        return base::L("Restore not successful: with the backup's transactions, the totals of the account \"%@\" "
                       "would be larger than the largest amount Tallibo can keep. Your data was not changed.",
            { notes.totalTooLarge });
    case Refusal::Locked:
        return base::L("Restore not successful: another program is holding your data. Your data was not changed. "
                       "Please try again when it is done.");
    case Refusal::ReadOnly:
        return base::L("Restore not successful: your data file is read-only, so Tallibo cannot add the backup to "
                       "it.");
    case Refusal::DiskFull:
        return FailureText::of(FailureText::Operation::Restore, base::Status::Kind::DiskFull);
    case Refusal::None:
    case Refusal::Other:
        break;
    }
    return FailureText::of(FailureText::Operation::Restore);
}

bool RestoreBackupProcess::restoreFromFile(const std::filesystem::path& file, Completion done)
{
    return start(file, Source::CopyFirst, std::move(done));
}

void RestoreBackupProcess::restore(const std::filesystem::path& file, Completion done)
{
    if (!isBackupFileName(file.filename().string())) {
        removeOwnFile(file);
        if (done)
            done(base::Status::other("not a backup file"));
        return;
    }
    askToRestore([file, done] { (void)RestoreBackupProcess::instance().restoreBackup(file, done); },
        [file, done] {
            removeOwnFile(file);
            if (done)
                done(base::Status::other("the user chose not to restore"));
        });
}

void RestoreBackupProcess::askToRestore(std::function<void()> confirmed, std::function<void()> declined)
{
    ConfirmAlert::show({ .message = confirmationMessage(),
        .goAhead = base::L("Yes"),
        .confirmed =
            [confirmed = std::move(confirmed)] {
                base::trace("Restore confirmed");
                if (confirmed)
                    confirmed();
            },
        .backOut = base::L("No"),
        .cancelled =
            [declined = std::move(declined)] {
                base::trace("Restore declined");
                if (declined)
                    declined();
            } });
}

bool RestoreBackupProcess::restoreBackup(const std::filesystem::path& file, Completion done)
{
    return start(file, Source::OwnFile, std::move(done));
}

bool RestoreBackupProcess::start(const std::filesystem::path& file, Source source, Completion done)
{
    if (restoring_) {
        base::log("A restore is already running; this one was not started");
        if (source == Source::OwnFile)
            removeOwnFile(file);
        return false;
    }
    restoring_ = true;
    showProgress();
    setStep(base::L("Reading the backup"), 0.05f);
    auto step = [this](std::string text, float progress) {
        base::Dispatch::main().async([this, text = std::move(text), progress] { setStep(text, progress); });
    };
    base::Dispatch::global().async([this, file, source, done = std::move(done), step] {
        // Recurring passes wait at their gate until the merge is done.
        auto gate = RecurringPassGate::enter();
        base::Status status;
        Refusal refusal = Refusal::None;
        RestoreBackedUpData::Notes notes;
        auto copy = source == Source::CopyFirst ? privateCopy(file, status, refusal) : file;
        if (status) {
            step(base::L("Unpacking the backup"), 0.1f);
            auto unpacked = RestoreBackedUpData::instance().unzipFileFor(copy, status, &refusal);
            if (unpacked) {
                const auto text = base::L("Adding the backup's data");
                step(text, kMergeStart);
                // The merge's own progress moves the bar on, a step of at least 1% at a time.
                float shown = kMergeStart;
                auto progress = [&](double done) {
                    float at = kMergeStart + float(done) * (kMergeEnd - kMergeStart);
                    if (at - shown < 0.01f)
                        return;
                    shown = at;
                    step(text, at);
                };
                status = RestoreBackedUpData::instance().merge(*unpacked, &notes, progress, &refusal);
            }
        }
        if (!copy.empty())
            removeOwnFile(copy);
        base::log(status ? std::string("Restore successful") : "Restore not done: " + status.message());
        base::Dispatch::main().async([this, status, refusal, notes, done] { finish(status, refusal, notes, done); });
    });
    return true;
}

void RestoreBackupProcess::showProgress()
{
    frameIntervals_.clear();
    lastFrame_.reset();
    auto window = AppCentral::instance().mainWindow();
    if (!window)
        return;
    progressView_ = std::make_shared<RestoreProgressView>(window->bounds());
    window->presentOverlay(progressView_);
    // The time between the window's frames while the restore runs, for the log.
    // (Kept in members: the link calls a copy of its callback.)
    frameCounter_ = ui::DisplayLink::create([this](ui::DisplayLink& link) {
        if (lastFrame_)
            frameIntervals_.push_back(link.timestamp().timeIntervalSinceDate(*lastFrame_) * 1000);
        lastFrame_ = link.timestamp();
    });
    frameCounter_->addToRunLoop();
}

void RestoreBackupProcess::setStep(const std::string& text, float progress)
{
    if (progressView_)
        progressView_->setStep(text, progress);
}

void RestoreBackupProcess::finish(
    const base::Status& status, Refusal refusal, const RestoreBackedUpData::Notes& notes, const Completion& done)
{
    if (status) {
        setStep(base::L("Refreshing"), kMergeEnd);
        if (auto order = AccountReordering().setAccountOrderForAllAccounts(); !order)
            base::log("The order of the restored accounts could not be saved: " + order.message());
        if (auto root = rootViewCtrl_.lock())
            root->refreshAfterRestore();
    }
    if (frameCounter_) {
        frameCounter_->invalidate();
        frameCounter_.reset();
        logFrames();
    }
    if (progressView_) {
        progressView_->stopSpinning();
        progressView_->removeFromSuperview();
        progressView_.reset();
    }
    restoring_ = false;
    if (status) {
        std::string message = successMessage();
        for (const auto& note : { RestoreBackedUpData::renamedAccountsMessage(notes.renamedAccounts),
                 RestoreBackedUpData::repairedTextsMessage(notes.repairedTexts) }) {
            if (!note.empty())
                message += "\n\n" + note;
        }
        showAlert(message, true);
    } else {
        showAlert(refusalMessage(refusal, notes), false);
    }
    if (done)
        done(status);
}

void RestoreBackupProcess::logFrames()
{
    if (frameIntervals_.empty()) {
        base::trace("Restore frames: none, the restore ended within a frame");
        return;
    }
    auto sorted = frameIntervals_;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double share) { return sorted[std::min(sorted.size() - 1, std::size_t(share * sorted.size()))]; };
    char line[160];
    std::snprintf(line, sizeof line, "Restore frames: %zu, median %.1f ms, 95th %.1f ms, longest %.1f ms",
        sorted.size(), at(0.5), at(0.95), sorted.back());
    base::trace(line);
}
