#include "backup/screens/LoginController.h"

#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/services/ServiceSettings.h"
#include "platform/ui/AlertAction.h"

#include "backup/screens/SignInWarningView.h"
#include "interface/AppSettingManager.h"
#include "interface/MessageAlert.h"
#include "interface/VXCustomAlertView.h"

namespace {

// What a sign-in came to: ok with a signed-in user, else why there is none.
base::Status signInResult(const std::shared_ptr<services::SignInUser>& user, const services::SignInOutcome& outcome)
{
    if (user)
        return base::Status::ok();
    if (!outcome.error)
        return base::Status::other("no account is signed in");
    switch (outcome.error->code) {
    case services::SignInErrorCode::NoPreviousSignIn:
        return base::Status::notFound(outcome.error->message);
    case services::SignInErrorCode::Cancelled:
        return base::Status::refused(outcome.error->message);
    case services::SignInErrorCode::Failed:
        break;
    }
    return base::Status::other(outcome.error->message);
}

base::Status declined(const char* why)
{
    return base::Status::refused(why);
}

} // namespace

LoginController& LoginController::instance()
{
    static const std::shared_ptr<LoginController> shared(new LoginController());
    return *shared;
}

std::shared_ptr<services::Authorizer> LoginController::authorizer() const
{
    return googleUser_ ? googleUser_->authorizer : nullptr;
}

bool LoginController::checkIfSignedIn() const
{
    return static_cast<bool>(services::SignInClient::shared().currentUser());
}

std::optional<std::string> LoginController::getSignedInEmail() const
{
    if (!googleUser_)
        return std::nullopt;
    return googleUser_->email;
}

std::optional<std::string> LoginController::getSignInDisplayName() const
{
    if (!googleUser_)
        return std::nullopt;
    return googleUser_->name;
}

void LoginController::signInWithCompletion(Completion completion)
{
    signIn(std::move(completion));
}

std::string LoginController::signInSetupProblem()
{
    if (!services::ServiceSettings::value(services::ServiceSettings::Setting::SignInClientId).empty())
        return {};
    // Where the sign-in is set up is for whoever installs Tallibo, and the README says it; the
    // user reads what is missing and where to look.
    return base::L("This installation of Tallibo has no cloud sign-in, so nothing can be uploaded to the cloud. "
                   "The README that comes with Tallibo explains how to set one up.");
}

void LoginController::signIn(Completion completion)
{
    if (auto problem = signInSetupProblem(); !problem.empty()) {
        base::log("LoginController - no sign-in client id is configured");
        MessageAlert::show(base::L("Sign-in Not Set Up"), problem);
        if (completion)
            completion(base::Status::unavailable("no sign-in client id is configured"));
        return;
    }
    // A sign-in left waiting in the browser gives way: the client cancels it, and its request is
    // answered false when it ends.
    if (signingIn_)
        base::trace("LoginController - a new sign-in replaces the one waiting for the browser");
    signingIn_ = true;
    const int serial = ++signInSerial_;
    services::SignInClient::shared().signIn("",
        [this, generation = generation_, serial, completion = std::move(completion)](services::SignInOutcome outcome) {
            if (generation != generation_)
                return;
            if (serial != signInSerial_) {
                if (completion)
                    completion(base::Status::other("a newer sign-in took the place of this one"));
                return;
            }
            signingIn_ = false;
            auto user = handleSignIn(outcome);
            if (completion)
                completion(signInResult(user, outcome));
        });
}

void LoginController::signInSilentlyWithCompletion(Completion completion)
{
    base::trace("Google Restore Previous SignIn");
    services::SignInClient::shared().restorePreviousSignIn(
        [this, generation = generation_, completion = std::move(completion)](services::SignInOutcome outcome) mutable {
            if (generation != generation_)
                return;
            auto user = handleSignIn(outcome);
            bool noEarlierSignIn
                = !user && outcome.error && outcome.error->code == services::SignInErrorCode::NoPreviousSignIn;
            // Without a configured sign-in there is nothing to invite the user to.
            bool configured
                = !services::ServiceSettings::value(services::ServiceSettings::Setting::SignInClientId).empty();
            if (!noEarlierSignIn || !configured) {
                if (completion)
                    completion(signInResult(user, outcome));
                return;
            }
            // The answer waits for the warning: the user may sign in there.
            base::Dispatch::main().after(
                kWarningDelaySeconds, [this, generation, completion = std::move(completion)]() mutable {
                    if (generation != generation_)
                        return;
                    showNotSigningWarning(std::move(completion));
                });
        });
}

std::shared_ptr<services::SignInUser> LoginController::handleSignIn(const services::SignInOutcome& outcome)
{
    base::trace("LoginController - handleSignIn " + (outcome.error ? outcome.error->message : std::string("no error")));
    base::trace(std::string("Has AuthInKeychain: ")
        + (services::SignInClient::shared().hasPreviousSignIn() ? "True" : "False"));
    if (outcome.error && outcome.error->code == services::SignInErrorCode::NoPreviousSignIn)
        return nullptr;
    if (outcome.error && outcome.error->code == services::SignInErrorCode::Cancelled)
        return nullptr;
    AppSettingManager::setCanShowNotSigningWarning(0);
    googleUser_ = outcome.user ? outcome.user : services::SignInClient::shared().currentUser();
    return googleUser_;
}

void LoginController::showNotSigningWarning(Completion completion)
{
    auto shown = AppSettingManager::getCanShowNotSigningWarning();
    if (shown >= kMaxWarnings) {
        if (completion)
            completion(declined("the invitation to sign in was shown often enough"));
        return;
    }
    auto warning = std::make_shared<SignInWarningView>();
    warning->showSignInWithCompletion(
        [this, shown, generation = generation_, completion = std::move(completion)](bool signIn) mutable {
            if (generation != generation_)
                return;
            AppSettingManager::setCanShowNotSigningWarning(shown + 1);
            if (!signIn) {
                if (completion)
                    completion(declined("the user chose not to sign in"));
                return;
            }
            AppSettingManager::setCanShowNotSigningWarning(0);
            this->signIn(std::move(completion));
        });
}

void LoginController::signOutWithCompletion(Completion completion)
{
    auto alert = std::make_shared<VXCustomAlertView>();
    alert->alertWithTitle(base::L("Signout"),
        base::L("Do you want to signout of cloud services? You will no longer be able to sync lists or backup data to "
                "the cloud."),
        [this, generation = generation_, completion = std::move(completion)](bool ok) {
            if (generation != generation_)
                return;
            if (!ok) {
                if (completion)
                    completion(declined("the user kept the sign-in"));
                return;
            }
            // Signed out here at once; the revocation at the service is best effort.
            googleUser_.reset();
            services::SignInClient::shared().signOut([completion](base::Status status) {
                if (!status)
                    base::log("Signout: " + status.message());
                if (completion)
                    completion(base::Status::ok());
            });
        });
    alert->show();
}

void LoginController::reset()
{
    ++generation_;
    googleUser_.reset();
    signingIn_ = false;
    viewCtrl_.reset();
}
