#pragma once

#include <memory>
#include <string>

#include "platform/ui/InterfaceFile.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
class GestureRecognizer;
class Label;
} // namespace ui

// The newsletter sign-up popup, over the whole key window, from the interface file
// "EmailSubscriptionView": a name and an e-mail field, a Sign Up button, "Remind me later",
// "Don't show again" and a close button. It slides up from below and the name field takes the
// keyboard. The name refuses punctuation (with a "Warning" alert); the e-mail must read as an
// address. Signing up needs the newsletter service to be configured (otherwise the popup says
// so and stays); the user counts as registered only once the service took the address, so a
// refused or failed sign-up is offered again later. Main thread; made with std::make_shared.
class EmailSubscriptionView : public ui::View, public ui::InterfaceOwner {
public:
    // A modal key scope while it shows: Escape is closeView; Enter is left to the focused control.
    bool performDefaultAction() override { return false; }
    bool performCancelAction() override
    {
        closeView();
        return true;
    }
    static constexpr const char* kNameCharactersRefused = "!~`@#$%^&*+();:={}[],.<>?\\/\"'";

    explicit EmailSubscriptionView(const ui::Rect& frame);
    ~EmailSubscriptionView() override;

    void openInAnimation();
    void closeView();
    // Underlines `field` in white.
    void textFieldBorder(ui::TextField& field);

    void registerBtnTapped(ui::Control& sender);
    void dontShowAgain(ui::Control& sender);
    void remindMeLater(ui::Control& sender);
    void closeButtonTapped(ui::Control& sender);
    void bgViewTapped(ui::GestureRecognizer& recognizer);
    void warningAlert();
    void notConfiguredAlert();

    bool textFieldShouldChangeCharactersInRange(
        ui::TextField& field, ui::TextRange range, const std::string& replacement);
    bool textFieldShouldReturn(ui::TextField& field);
    void textFieldDidEndEditing(ui::TextField& field);

    std::shared_ptr<ui::TextField> nameTextField() const { return nameTextField_.lock(); }
    std::shared_ptr<ui::TextField> emailTextField() const { return emailTextField_.lock(); }
    std::shared_ptr<ui::Label> emailErrorLabel() const { return email_err_lbl_.lock(); }
    std::shared_ptr<ui::Label> nameErrorLabel() const { return name_err_lbl_.lock(); }
    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }

private:
    class FieldDelegate;

    void setup();

    std::shared_ptr<ui::View> bgView_;
    std::weak_ptr<ui::TextField> nameTextField_;
    std::weak_ptr<ui::Label> name_err_lbl_;
    std::weak_ptr<ui::TextField> emailTextField_;
    std::weak_ptr<ui::Label> email_err_lbl_;
    std::weak_ptr<ui::Button> registerBtn_;
    std::weak_ptr<ui::Button> closeBtn_;
    std::shared_ptr<FieldDelegate> fieldDelegate_;
    bool closing_ = false;
};
