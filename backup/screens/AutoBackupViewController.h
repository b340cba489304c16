#pragma once

#include <functional>
#include <memory>

#include "platform/base/Status.h"
#include "platform/ui/ViewController.h"

class CloudBackupService;

// Runs the automatic backup once a launch: an invisible controller whose view the shell parks
// beyond the window's right edge. fireBackup signs in (silently, unless already signed in), finds
// the backup folder, lists the backups and uploads one when it is due (CloudBackupService). Nothing
// happens without a configured sign-in (ServiceSettings), so no one is invited to a sign-in that
// cannot work. Main thread; made with std::make_shared.
class AutoBackupViewController : public ui::ViewController {
public:
    void viewDidLoad() override;

    // `finished` (may be empty) is told, once the chain has ended, ok when a backup was uploaded,
    // else why none was (no sign-in, none due, a step that failed).
    void fireBackup(std::function<void(const base::Status& uploaded)> finished = {});

    const std::shared_ptr<CloudBackupService>& cloudBackupService() const { return cloudBackupService_; }

private:
    void backUpIfDue(std::function<void(const base::Status&)> finished);

    std::shared_ptr<CloudBackupService> cloudBackupService_;
};
