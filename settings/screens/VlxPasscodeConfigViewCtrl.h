#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

#include "interface/ScreenRefresher.h"

namespace ui {
class Button;
class Label;
class ScrollView;
}

// The Passcode Lock screen: a button that turns the lock on or off and, while it is on, one that
// changes the passcode. Each starts a passcode flow (VlxPasscodeViewCtrl) in a sheet; the screen
// shows the stored state each time it appears, and as soon as it changes while the screen is in
// view (under the flow's sheet, or behind the lock's own set-passcode flow). Main thread; made
// with std::make_shared.
class VlxPasscodeConfigViewCtrl : public ui::ViewController {
public:
    static constexpr int kLockButtonTag = 1000;
    static constexpr int kChangeButtonTag = 1001;
    static constexpr int kLockLabelTag = 1002;
    static constexpr int kChangeLabelTag = 1003;

    VlxPasscodeConfigViewCtrl();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updatePasswordStatus();
    void updateView();
    void turnPasscodeOnOff();
    void changePasscode();
    void backButtonTapped();

private:
    bool hasPasscode_ = false; // a passcode is stored (the passcode itself is never read back)
    bool passcodeEnabled_ = false;

    void presentFlow(const char* type, bool animated);

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::Button> lockButton_;
    std::shared_ptr<ui::Label> lockLabel_;
    std::shared_ptr<ui::Button> changeButton_;
    std::shared_ptr<ui::Label> changeLabel_;
    ScreenRefresher stateRefresher_;
};
