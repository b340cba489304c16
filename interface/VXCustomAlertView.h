#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}

// The app's own OK/Cancel popup in the theme's colours: a card over a dimmed screen with a
// title, a message and two buttons. OK calls the completion with true, Cancel with false; either
// then closes the popup (0.2 s) and removes it. Main thread; made with std::make_shared.
class VXCustomAlertView : public ui::View {
public:
    // A modal key scope while it shows: Enter is yesButtonTapped, Escape is cancelButtonTapped.
    bool performDefaultAction() override
    {
        yesButtonTapped();
        return true;
    }
    bool performCancelAction() override
    {
        cancelButtonTapped();
        return true;
    }
    static constexpr double kAnimationSeconds = 0.2;

    VXCustomAlertView();

    // Keeps the completion and sets the texts.
    void alertWithTitle(const std::string& title, const std::string& message, std::function<void(bool)> completion);
    // Shows the popup over the view of the controller on top (ui::presentOverlay) and opens it.
    void show();
    // Shows it over `parent` instead (a popup it belongs to).
    void showInView(ui::View& parent);

    void setColors();
    void yesButtonTapped();
    void cancelButtonTapped();

    const std::shared_ptr<ui::Button>& cancelBtn() const { return cancelBtn_; }
    const std::shared_ptr<ui::Button>& okBtn() const { return okBtn_; }

private:
    // Callers may retitle the buttons.
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::Button> okBtn_;

    void openInAnimation();
    void closeInAnimation();
    void answer(bool ok);

    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::View> popupView_;
    std::shared_ptr<ui::Label> alertLabel_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::function<void(bool)> completionHandler_;
    bool answered_ = false;
};
