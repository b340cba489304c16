#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Status.h"

#include "backup/RestoreBackedUpData.h"

namespace ui {
class DisplayLink;
}

class RestoreProgressView;

// What the app frame does after a restore changed the store: settle the default account again
// and reload the screens. The shell's root controller implements it. Main thread.
class RestoreBackupProcessDelegate {
public:
    virtual ~RestoreBackupProcessDelegate() = default;
    virtual void refreshAfterRestore() = 0;
};

// Carries a restore from beginning to end, on its two roads: a backup file opened in the app
// (restoreFromFile, once askToRestore had its "Yes"), and a backup downloaded from the Drive (restore,
// which asks first). The work runs on a background thread behind a RestoreProgressView over the
// main window, with the recurring passes held off (they wait at their gate), so the window keeps
// drawing: a private copy of the file is made first (the user's file is never read again, nor
// removed), then it is unpacked, checked and merged (RestoreBackedUpData). Then, on the main
// thread, the account order is completed, the frame refreshes, the private copy goes and an alert
// says whether the restore worked (naming the accounts that came in under a new name) or not
// (changing nothing). One restore at a time.
//
// One shared instance for the process. Main thread.
class RestoreBackupProcess {
public:
    using Completion = std::function<void(const base::Status&)>;

    // The largest backup taken in.
    static constexpr std::uintmax_t kLargestBackup = std::uintmax_t(512) << 20;

    static RestoreBackupProcess& instance();

    void setRootViewCtrl_(std::weak_ptr<RestoreBackupProcessDelegate> root) { rootViewCtrl_ = std::move(root); }

    // Whether a file name is a backup's: it ends in ".tbk", in any case (".TBK").
    static bool isBackupFileName(std::string_view name);

    // The question asked before a restore, localised.
    static std::string confirmationMessage();
    // Asks that question over "Yes" and "No" (localised) from a window of its own: "Yes" runs
    // `confirmed`, "No" runs `declined`, either once the alert has gone (either may be empty). Both
    // roads to a restore ask through here.
    static void askToRestore(std::function<void()> confirmed, std::function<void()> declined);
    // The alert text of a restore that worked, localised.
    static std::string successMessage();
    // The alert text of a restore refused for `refusal`, localised: its cause in words, and what
    // to do where there is something to do. `notes` names what was too large.
    static std::string refusalMessage(
        RestoreBackedUpData::Refusal refusal, const RestoreBackedUpData::Notes& notes = {});

    // Restores the backup `file` without asking (the caller asked). False, doing nothing, while
    // another restore runs. `done` hears the outcome on the main thread once the alert is up.
    bool restoreFromFile(const std::filesystem::path& file, Completion done = {});

    // Asks whether to restore the downloaded backup `file` (a temporary file of ours); "Yes" runs
    // restoreBackup. The file is removed either way once the question is answered, and at once
    // when its name is not a backup's.
    void restore(const std::filesystem::path& file, Completion done = {});
    // Restores `file` without asking and removes it afterwards. False while another restore runs
    // (the file is then removed at once).
    bool restoreBackup(const std::filesystem::path& file, Completion done = {});

    bool isRestoring() const { return restoring_; }
    // The progress view on show, while a restore runs.
    std::shared_ptr<RestoreProgressView> progressView() const { return progressView_; }

private:
    friend class base::NoDestructor<RestoreBackupProcess>; // made once, by instance()
    RestoreBackupProcess() = default;

    enum class Source { CopyFirst, OwnFile };
    bool start(const std::filesystem::path& file, Source source, Completion done);
    void showProgress();
    void setStep(const std::string& text, float progress);
    void finish(const base::Status& status, RestoreBackedUpData::Refusal refusal,
        const RestoreBackedUpData::Notes& notes, const Completion& done);
    void logFrames();

    std::weak_ptr<RestoreBackupProcessDelegate> rootViewCtrl_;
    std::shared_ptr<RestoreProgressView> progressView_;
    std::shared_ptr<ui::DisplayLink> frameCounter_;
    std::vector<double> frameIntervals_; // milliseconds between the window's frames
    std::optional<base::Date> lastFrame_;
    bool restoring_ = false;
};
