#include "settings/screens/Passcode.h"

#include <utility>

#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "interface/AppSettingManager.h"
#include "interface/MessageAlert.h"
#include "settings/PasscodeStore.h"
#include "settings/screens/VlxPasscodeViewCtrl.h"

namespace {

std::string describe(services::LAError error)
{
    switch (error) {
    case services::LAError::BiometryNotEnrolled:
        return "Touch ID not Enrolled or configured";
    case services::LAError::BiometryNotAvailable:
        return "Touch ID not available";
    case services::LAError::PasscodeNotSet:
        return "Passcode Not Set";
    case services::LAError::BiometryLockout:
        return "Touch ID locked out";
    case services::LAError::UserCancel:
        return "User pressed Cancel button";
    case services::LAError::UserFallback:
        return "User pressed Enter Password";
    case services::LAError::AuthenticationFailed:
        return "Authentication Failed";
    default:
        return "Touch ID else case handle";
    }
}

} // namespace

Passcode& Passcode::instance()
{
    static const std::shared_ptr<Passcode> shared(new Passcode());
    return *shared;
}

void Passcode::setWindow_(const std::shared_ptr<ui::Window>& window)
{
    window_ = window;
    ensureCover();
}

void Passcode::ensureCover()
{
    if (coverWindow_)
        return;
    coverWindow_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    coverWindow_->setWindowLevel(ui::kWindowLevelShield);
    coverWindow_->setBackgroundColor(ui::Color::black());
    coverWindow_->setAccessibilityIdentifier("LockCover");
    coverRoot_ = std::make_shared<ui::ViewController>();
    coverRoot_->view()->setBackgroundColor(ui::Color::black());
    ui::setRootViewController(*coverWindow_, coverRoot_);
}

std::shared_ptr<ui::ViewController> Passcode::freshCoverRoot()
{
    ensureCover();
    // What the old root shows goes with it: its step or alert is never seen again.
    if (coverRoot_ && coverRoot_->presentedViewController())
        coverRoot_->dismissViewController(false);
    coverRoot_ = std::make_shared<ui::ViewController>();
    coverRoot_->view()->setBackgroundColor(ui::Color::black());
    ui::setRootViewController(*coverWindow_, coverRoot_);
    return coverRoot_;
}

void Passcode::showBG()
{
    ensureCover();
    if (coverWindow_->isHidden() || !coverWindow_->isKeyWindow())
        base::trace("Lock cover shown");
    coverWindow_->makeKeyAndVisible();
}

void Passcode::hideBG()
{
    if (!coverWindow_ || coverWindow_->isHidden())
        return;
    coverWindow_->setHidden(true);
    if (auto window = window_.lock(); window && !window->isHidden())
        window->makeKeyWindow();
    // After the lift has finished: the waiting work may show alerts or lock again.
    for (auto& work : std::exchange(waitingForUnlock_, {}))
        base::Dispatch::main().async(std::move(work));
}

void Passcode::whenUnlocked(std::function<void()> work)
{
    if (!work)
        return;
    if (isLocked()) {
        waitingForUnlock_.push_back(std::move(work));
        return;
    }
    work();
}

bool Passcode::isLocked() const
{
    return coverWindow_ && !coverWindow_->isHidden();
}

VlxPasscodeViewCtrl* Passcode::passcodeScreen() const
{
    if (!passcodeNavCtrl_ || !isLocked())
        return nullptr;
    return dynamic_cast<VlxPasscodeViewCtrl*>(passcodeNavCtrl_->topViewController());
}

void Passcode::lockFor(LockPolicy::Moment moment)
{
    show(LockPolicy::whatToShow(moment));
}

void Passcode::validateApplicationPasscodeSettings()
{
    show(LockPolicy::passcodeCheck(AppSettingManager::isTouchIDOn(), PasscodeStore::lockState()));
}

void Passcode::show(LockPolicy::Show what)
{
    switch (what) {
    case LockPolicy::Show::Unchanged:
        return;
    case LockPolicy::Show::Nothing:
        hideBG();
        return;
    case LockPolicy::Show::BiometricCover:
        showBG();
        return;
    case LockPolicy::Show::Biometric:
        touchId();
        return;
    case LockPolicy::Show::PasscodeScreen:
        showStep(VlxPasscodeViewCtrl::kPasscodeViewTypeLogin);
        return;
    case LockPolicy::Show::PasscodeNotSet:
        showPasscodeNotSet();
        return;
    }
}

// Each call makes a new step in a new navigation controller; what showed in the cover goes.
void Passcode::showStep(const char* type)
{
    auto root = freshCoverRoot();
    auto screen = std::make_shared<VlxPasscodeViewCtrl>();
    screen->setPassViewType_(type);
    screen->setDelegate_(weak_from_this());
    passcodeNavCtrl_ = ui::NavigationController::withRootViewController(screen);
    passcodeNavCtrl_->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    // Nothing but the lift takes the step away: a way back (Escape, a back key) would leave the
    // cover blank, taking no code.
    passcodeNavCtrl_->setModalInPresentation(true);
    showBG();
    root->presentViewController(passcodeNavCtrl_, false);
}

void Passcode::showPasscodeNotSet()
{
    if (notSetAlertUp_)
        return;
    notSetAlertUp_ = true;
    passcodeNavCtrl_.reset();
    auto root = freshCoverRoot();
    showBG();
    std::weak_ptr<Passcode> weak = weak_from_this();
    MessageAlert::present(*root, base::L("Alert"), base::L("App Passcode not set."), [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->notSetAlertUp_ = false;
        self->showStep(VlxPasscodeViewCtrl::kPasscodeViewTypeNew);
    });
}

void Passcode::touchId()
{
    touchIdLockout_ = false;
    passcodeNavCtrl_.reset();
    freshCoverRoot();
    showBG();
    auto context = services::LAContext::make();
    std::optional<services::LAError> error;
    if (!context->canEvaluatePolicy(services::LAPolicy::DeviceOwnerAuthenticationWithBiometrics, &error)) {
        base::log("Biometry not available. Error Auth Description: "
            + (error ? describe(*error) : std::string("no reason given")));
        touchIdLockout_ = error == services::LAError::BiometryLockout;
        fallBack();
        return;
    }
    std::weak_ptr<Passcode> weak = weak_from_this();
    context->evaluatePolicy(services::LAPolicy::DeviceOwnerAuthenticationWithBiometrics, base::L("Unlock 'Tallibo'"),
        [weak](bool success, std::optional<services::LAError> error) {
            auto self = weak.lock();
            if (!self)
                return;
            if (success) {
                base::trace("Success");
                self->lift();
                return;
            }
            services::Haptics::vibrate();
            base::log(error ? describe(*error) : std::string("Touch ID else case handle"));
            // A finger that did not match, or a prompt the system took away, asks again.
            if (error == services::LAError::AuthenticationFailed || error == services::LAError::SystemCancel) {
                base::Dispatch::main().async([weak] {
                    if (auto again = weak.lock())
                        again->touchId();
                });
                return;
            }
            self->touchIdLockout_ = error == services::LAError::BiometryLockout;
            self->fallBack();
        });
}

// Biometrics could not unlock: the passcode side takes over, as with biometric unlock on.
void Passcode::fallBack()
{
    show(LockPolicy::passcodeCheck(true, PasscodeStore::lockState()));
}

void Passcode::lift()
{
    hideBG();
    passcodeNavCtrl_.reset();
    if (coverWindow_)
        freshCoverRoot();
    base::trace("Lock lifted");
}

void Passcode::passcodeDidMatchedSuccessfully()
{
    lift();
    // The code was typed: the keys go on in the app, on the ring of the screen it shows.
    if (auto window = window_.lock(); window && window->isKeyWindow())
        window->keyboardFocus().keysCameBack();
}

void Passcode::passcodeDidSet()
{
    if (isLocked())
        lift();
}

void Passcode::reset()
{
    if (coverWindow_)
        coverWindow_->setHidden(true);
    coverWindow_.reset();
    coverRoot_.reset();
    passcodeNavCtrl_.reset();
    window_.reset();
    touchIdLockout_ = false;
    notSetAlertUp_ = false;
    waitingForUnlock_.clear();
}
