#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/NumberFormatter.h"

#include "interface/keypads/VXDecimalPadDelegate.h"
#include "interface/pickers/AmountViewCtrlDelegate.h"
#include "interface/pickers/PushedPickerViewCtrl.h"

namespace ui {
class Control;
class Label;
}
class VxDecimalPadView;
class VXiPadDecimalPadView;

// The amount screen that older full-screen forms and the recurring editors push: a large label
// with the amount in the account's currency over a number pad (the phone pad, or the tablet pad
// with its own Done). It keeps the typed text and applies DecimalTypingRule to every key; the
// first digit or point, by pad or keyboard, replaces the amount it opened on (Backspace edits
// it). The physical keyboard types digits, the point (also the locale's separator) and Backspace:
// the screen takes them on the keys' way up the responder chain (typeIntoScreen). "Back"
// hands the text to the delegate, which pops the screen. Main thread; made with std::make_shared,
// given setNumFormatter_ and setDelegate before it is pushed.
class AmountViewCtrl : public PushedPickerViewCtrl, public VXDecimalPadDelegate {
public:
    // `amount` is the current amount's plain text.
    explicit AmountViewCtrl(std::string amount);

    void setNumFormatter_(const base::NumberFormatter& formatter) { numFormatter_ = formatter; }
    void setDelegate(std::weak_ptr<AmountViewCtrlDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::string& amountTxt_() const { return amountTxt_value_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void decimalPadDidButtonClicked(ui::Button& key) override;
    // "Back": tells the delegate the typed text; the screen does not close itself.
    void saveIncomeAmount();
    void cancelIncomeAmount();
    void updateView() { }

    ui::Label* amountBtn_() const { return amountLabel_.get(); }
    ui::View* pad() const;

    // The physical keyboard's text: digits and the point; anything else is passed over.
    void typeText(std::string_view text);
    // Typed text and Backspace while no text input has the keys.
    bool typeIntoScreen(const std::string& text) override;
    bool deleteBackwardInScreen() override;
    // Delete clears the amount, as it does in the amount popup.
    bool keyDown(const ui::KeyEvent& event) override;
    // Enter is the page's Done: the amount is handed over as "Back" hands it.
    bool performDefaultAction() override;
    // The page opens with the ring on the amount, where the keys type; once a value is typed the
    // ring goes on to "Back", which hands it over, as an amount popup's Done takes it.
    ui::View* initiallyFocusedView() override;

private:
    void applyKey(int tag);
    void showAmount();
    void ringDoneOnceTyped();

    std::weak_ptr<AmountViewCtrlDelegate> delegate_;
    std::string amountTxt_value_;
    bool touched_ = false; // a key was applied since the screen opened
    std::shared_ptr<ui::Label> amountLabel_;
    std::shared_ptr<ui::Control> amountStop_; // over the amount's tile, drawing nothing: the keys' stop
    base::NumberFormatter numFormatter_ { base::NumberStyle::Currency };
    std::shared_ptr<VxDecimalPadView> phonePad_;
    std::shared_ptr<VXiPadDecimalPadView> tabletPad_;
};
