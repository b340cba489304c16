#include "backup/screens/AutoBackupViewController.h"

#include "backup/screens/CloudBackupService.h"
#include "backup/screens/LoginController.h"
#include "platform/base/Log.h"
#include "platform/services/ServiceSettings.h"

void AutoBackupViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    cloudBackupService_ = std::make_shared<CloudBackupService>(std::weak_ptr<ui::ViewController>(sharedController()));
}

void AutoBackupViewController::fireBackup(std::function<void(bool uploaded)> finished)
{
    if (!cloudBackupService_)
        (void)view();
    auto done = [finished](bool uploaded) {
        if (finished)
            finished(uploaded);
    };
    using services::ServiceSettings;
    if (ServiceSettings::value(ServiceSettings::Setting::SignInClientId).empty()) {
        // A default install has no sign-in: nothing is wrong, so it is a trace, not a warning.
        base::trace("Automatic backup: no sign-in is configured");
        done(false);
        return;
    }
    auto& login = LoginController::instance();
    if (login.isGoogleSignedIn()) {
        cloudBackupService_->driveService().setAuthorizer(login.authorizer());
        backUpIfDue(done);
        return;
    }
    std::weak_ptr<ui::ViewController> weak = sharedController();
    login.setViewCtrl(weak);
    login.signInSilentlyWithCompletion([weak, done](bool signedIn) {
        auto self = std::static_pointer_cast<AutoBackupViewController>(weak.lock());
        if (!self || !signedIn) {
            done(false);
            return;
        }
        self->cloudBackupService_->driveService().setAuthorizer(LoginController::instance().authorizer());
        self->backUpIfDue(done);
    });
}

void AutoBackupViewController::backUpIfDue(std::function<void(bool)> finished)
{
    auto service = cloudBackupService_;
    service->checkIfFolderExistWithCompletion([service, finished](bool found) {
        if (!found) {
            finished(false);
            return;
        }
        service->getFileListWithCompletion(
            [service, finished](bool listed) { service->performAutoBackup(listed, finished); });
    });
}
