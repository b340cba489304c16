#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include "settings/PasscodeStore.h"
#include "settings/screens/VlxPasscodeViewCtrlDelegate.h"

namespace ui {
class ActivityIndicatorView;
class Label;
class View;
}

// The one screen on which a four-digit passcode is typed. One instance is one step of a flow; a
// flow pushes its next step onto the same navigation controller:
//   set a passcode        New → NewRe (stores the passcode and turns the lock on)
//   turn the lock on/off  Validate → ValidateRe (flips the lock; the passcode stays)
//   change the passcode   Change → ChangeRe → New → NewRe
//   unlock                Login (tells the delegate)
// Only digits are taken from the keyboard. Typed digits live only in this step (and are handed
// to the next step) and are wiped when the step closes; they are never logged. Wrong entries can
// be retried without limit. When the passcode file keeps any entry from being checked (missing
// or unreadable, see PasscodeStore), the unlock step says so, names the file and how to get in,
// instead of calling entries wrong. An entry is checked against the stored passcode (one slow hash) on a
// background thread: meanwhile the step shows that it is checking and takes no keys, and the
// window stays responsive. A step of a flow that cannot be cancelled (the app lock's) cannot be
// left by the keyboard either: Escape and Alt+Left do nothing there, and a click anywhere on it
// gives the keys back to its entry. Main thread; made with std::make_shared, then
// setPassViewType_() before the view loads.
class VlxPasscodeViewCtrl : public ui::ViewController, public ui::TextFieldDelegate {
public:
    static constexpr const char* kPasscodeViewTypeLogin = "kPasscodeViewTypeLogin";
    static constexpr const char* kPasscodeViewTypeNew = "kPasscodeViewTypeNew";
    static constexpr const char* kPasscodeViewTypeNewRe = "kPasscodeViewTypeNewRe";
    static constexpr const char* kPasscodeViewTypeValidate = "kPasscodeViewTypeValidate";
    static constexpr const char* kPasscodeViewTypeValidateRe = "kPasscodeViewTypeValidateRe";
    static constexpr const char* kPasscodeViewTypeChange = "kPasscodeViewTypeChange";
    static constexpr const char* kPasscodeViewTypeChangeRe = "kPasscodeViewTypeChangeRe";

    static constexpr int kPanelTag = 1000;
    static constexpr int kFirstBoxTag = 1001; // the four digit boxes are 1001 to 1004
    static constexpr int kTitleTag = 1005;
    static constexpr int kMessageTag = 1006;
    static constexpr int kHiddenFieldTag = 1007;
    static constexpr std::size_t kPasscodeLength = 4;

    VlxPasscodeViewCtrl() = default;
    ~VlxPasscodeViewCtrl() override;

    void setPassViewType_(std::string type) { passViewType_ = std::move(type); }
    void setReEnteredPassCode_(std::string code) { reEnteredPassCode_ = std::move(code); }
    void setDelegate_(std::weak_ptr<VlxPasscodeViewCtrlDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool keyDown(const ui::KeyEvent& event) override;

    // The hidden field's editing-changed action: acts when exactly four digits are in.
    void showNextPage();
    // Whether the entry is being checked; keys typed meanwhile are ignored.
    bool isChecking() const { return checking_; }
    // Checks of any step that have not reported back yet (tests wait for them).
    static int checksInFlight();
    bool validatePassword() const;
    void showInvalidPasswordMsg();
    void setPasscodeNotMatchErr();
    void cancelPasswordView();

    bool textFieldShouldChangeCharactersInRange(
        ui::TextField& field, ui::TextRange range, const std::string& replacement) override;

    // What the title and message labels say now.
    std::string titleText() const;
    std::string messageText() const;
    ui::TextField& hiddenTextField() const { return *hiddenTextField_; }

    const std::string& passViewType() const { return passViewType_; }

private:
    std::string passViewType_; // one of the seven types above

    // Starts the check of the entry; entryChecked() follows on the main thread, unless the step
    // is gone by then.
    void checkEntry();
    void entryChecked(bool matched, PasscodeStore::FileProblem problem);
    // Runs `change` (a hash and a write of the passcode's file, which take their time) off the main
    // thread, as a check is run; on the main thread then, unless the step is gone, `stored` when it
    // answered true, else `failure` is shown.
    void storeChange(
        std::function<bool()> change, std::string failure, std::function<void(VlxPasscodeViewCtrl&)> stored);
    void showFileProblem(PasscodeStore::FileProblem problem);
    void setMessage(const std::string& text);
    void pushNext(const char* type);
    void clearEntry();
    void close();
    // Whether the flow this step belongs to may be left before its end.
    bool canBeCancelled() const;
    std::string enteredPassCode_;
    std::string reEnteredPassCode_;
    std::weak_ptr<VlxPasscodeViewCtrlDelegate> delegate_;
    std::shared_ptr<ui::View> passwordMainView_;
    std::shared_ptr<ui::TextField> hiddenTextField_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::shared_ptr<ui::ActivityIndicatorView> checkingIndicator_;
    bool checking_ = false;
    std::shared_ptr<ui::TextField> boxes_[kPasscodeLength];
};
