#include "backup/screens/AutoBackupViewController.h"

#include "platform/base/Log.h"
#include "platform/services/ServiceSettings.h"

#include "backup/screens/CloudBackupService.h"
#include "backup/screens/LoginController.h"

void AutoBackupViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    cloudBackupService_ = std::make_shared<CloudBackupService>(std::weak_ptr<ui::ViewController>(sharedController()));
}

void AutoBackupViewController::fireBackup(std::function<void(const base::Status& uploaded)> finished)
{
    if (!cloudBackupService_)
        (void)view();
    auto done = [finished](const base::Status& uploaded) {
        if (finished)
            finished(uploaded);
    };
    using services::ServiceSettings;
    if (ServiceSettings::value(ServiceSettings::Setting::SignInClientId).empty()) {
        // A default install has no sign-in: nothing is wrong, so it is a trace, not a warning.
        base::trace("Automatic backup: no sign-in is configured");
        done(base::Status::unavailable("no sign-in is configured"));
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
    login.signInSilentlyWithCompletion([weak, done](const base::Status& signedIn) {
        auto self = std::static_pointer_cast<AutoBackupViewController>(weak.lock());
        if (!signedIn) {
            done(signedIn);
            return;
        }
        if (!self) {
            done(base::Status::other("the automatic backup was closed"));
            return;
        }
        self->cloudBackupService_->driveService().setAuthorizer(LoginController::instance().authorizer());
        self->backUpIfDue(done);
    });
}

void AutoBackupViewController::backUpIfDue(std::function<void(const base::Status&)> finished)
{
    auto service = cloudBackupService_;
    service->checkIfFolderExistWithCompletion([service, finished](const base::Status& found) {
        if (!found) {
            finished(found);
            return;
        }
        service->getFileListWithCompletion(
            [service, finished](const base::Status& listed) { service->performAutoBackup(listed.isOk(), finished); });
    });
}
