#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/services/LocalAuthentication.h"

#include "settings/screens/LockPolicy.h"
#include "settings/screens/VlxPasscodeViewCtrlDelegate.h"

namespace ui {
class NavigationController;
class ViewController;
class Window;
}

class VlxPasscodeViewCtrl;

// The app lock. While locked, an opaque cover window sits above every other window (alerts,
// prompts, popups and keypads shown later go beneath it), takes every touch and key, and hides
// the app's contents; the passcode screen, when asked for, shows inside it. The lock is lifted by
// the right passcode, by biometrics, or by setting a passcode when none is set.
//
// Which way is used, and when, is LockPolicy's to say (from the passcode flag and the biometric
// preference); lockFor carries it out at the app's launch, on leaving and on returning. When biometrics cannot run (not
// available, not enrolled, locked out, cancelled, or the user asks for the passcode), the passcode screen is shown when
// the passcode lock is on; when it is off, "App Passcode not set." is shown once and the
// set-passcode flow follows, which lifts the lock when the new passcode is stored. A fresh
// unlock step is made each time the lock shows. Main thread; one object for the process.
class Passcode : public VlxPasscodeViewCtrlDelegate, public std::enable_shared_from_this<Passcode> {
public:
    static Passcode& instance();

    // Keeps the app window (to give it the keyboard back when the lock lifts) and hides the cover.
    void setWindow_(const std::shared_ptr<ui::Window>& window);
    void showBG();
    void hideBG();
    // Puts up what LockPolicy says for `moment`.
    void lockFor(LockPolicy::Moment moment);
    // Puts the unlock step up when the passcode lock is on (LockPolicy::passcodeCheck otherwise).
    void validateApplicationPasscodeSettings();
    // Starts a biometric unlock behind the cover.
    void touchId();

    void passcodeDidMatchedSuccessfully() override;
    void passcodeDidSet() override;
    bool passcodeFlowCanBeCancelled() override { return false; }

    // Whether the cover is up.
    bool isLocked() const;
    // Runs `work` at once when the cover is down, else on the main queue once it comes down (in
    // the order asked), so that what it shows is never hidden behind the lock.
    void whenUnlocked(std::function<void()> work);
    ui::Window* coverWindow() const { return coverWindow_.get(); }
    // The passcode step on show in the cover, if any.
    VlxPasscodeViewCtrl* passcodeScreen() const;

    // Drops the cover and every state (tests).
    void reset();

private:
    Passcode() = default;
    void ensureCover();
    void fallBack();
    void show(LockPolicy::Show what);
    void showStep(const char* type);
    void showPasscodeNotSet();
    void lift();
    // A new, empty root for the cover, dropping whatever showed in it.
    std::shared_ptr<ui::ViewController> freshCoverRoot();

    std::weak_ptr<ui::Window> window_;
    std::shared_ptr<ui::Window> coverWindow_;
    std::shared_ptr<ui::ViewController> coverRoot_;
    std::shared_ptr<ui::NavigationController> passcodeNavCtrl_;
    bool touchIdLockout_ = false;
    bool notSetAlertUp_ = false;
    std::vector<std::function<void()>> waitingForUnlock_;
};
