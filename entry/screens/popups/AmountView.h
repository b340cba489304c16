#pragma once

#include <memory>
#include <string>

#include "platform/base/Decimal.h"
#include "platform/base/NumberFormatter.h"

#include "entry/screens/popups/AmountViewDelegate.h"
#include "interface/keypads/VXCalcButtonDelegates.h"
#include "interface/keypads/VXDeciBoardViewDelegate.h"
#include "interface/popups/PopupFrameView.h"

class VXCalcButtonView;
class VXDeciBoardView;

// The amount popup the entry and edit forms open from their Amount row: the amount in the
// account's currency, the calculator keypad and the decimal keypad, in the shared popup frame.
// The two keypads follow each other, so the amount is always what was typed last, on either of
// them or on the physical keyboard (which drives the calculator). Done evaluates a pending sum
// ("100+50") and reports the amount; the calculator's own Done key evaluates a pending sum on the
// first press and then acts as the bar's Done. A sum that cannot be evaluated ("10/0", a result too large)
// and an amount that is not above 0 keep the popup open with their text, and the reason shows on
// the amount tile, beside the calculator line; "=" on such a sum shows its reason too. The next
// key clears it. Close, the title bar's close button and Escape report nothing but
// didCancelButtonTapped. Nothing here touches the store.
//
// The popup works on its own copy of the caller's formatter (at most two fraction digits), so
// the app's formatter is left as it was. Its views come from the interface file "AmountView"
// (see PopupFrameView). Main thread; made with create() and added to the window by the opener.
class AmountView : public PopupFrameView, public VXDeciBoardViewDelegate, public VXCalcButtonDelegates {
public:
    // The popup, built and already opening. `frame` is the window's bounds.
    static std::shared_ptr<AmountView> create(
        const ui::Rect& frame, const base::Decimal& amount, const base::NumberFormatter& numFormatter);

    void setAmountDelegate_(std::weak_ptr<AmountViewDelegate> delegate) { amountDelegate_ = std::move(delegate); }

    void doneButtonTapped();
    void cancelButtonTapped();

    // From the calculator keypad, after every key.
    void didTextUpdated(const std::string& text) override;
    // From the decimal keypad, after every key it takes.
    void didAmountEntered(const base::Decimal& amount) override;
    // From the calculator keypad, after "=" (or its Done on a pending sum).
    void didEvaluateText(const std::string& text, bool evaluated) override;
    // From the calculator keypad's own Done with the sum evaluated: the same as the bar's Done.
    void didTapDoneKey(const std::string& text) override;

    void setColors();

    // The current amount: the value last read from either keypad.
    const base::Decimal& amount() const { return amount_; }
    // What the amount field and the calculator line show.
    std::string amountFieldText() const;
    std::string amountLabelText() const;
    // Why the last Done or "=" was refused, as shown on the amount tile; empty when nothing was.
    std::string refusalText() const;
    const base::NumberFormatter& numFormatter() const { return numFormatter_; }
    VXCalcButtonView& calcButtonView() const { return *calcButtonView_; }
    VXDeciBoardView& decimalBoardView() const { return *decimalBoardView_; }

    // The physical keyboard: typed characters go to the calculator, Backspace too.
    void insertText(const std::string& text) override;
    // What is typed while the popup shows goes into the calculator, and its keys (Backspace,
    // Delete, the operators) work it.
    bool typeIntoScreen(const std::string& text) override;
    bool deleteBackwardInScreen() override;
    bool handleOwnKey(const ui::KeyEvent& event) override;

    AmountView(const ui::Rect& frame, const base::Decimal& amount, const base::NumberFormatter& numFormatter);

protected:
    void doneTapped() override { doneButtonTapped(); }
    void cancelTapped() override { cancelButtonTapped(); }
    double contentHeight(double width) const override;
    void layoutContent(const ui::Rect& content) override;

private:
    void showAmount();
    void showCalculatorText(const std::string& text);
    void showRefusal(const std::string& reason);
    // The reason a calculator text gives no amount.
    static std::string refusalOfText(const std::string& text);

    std::shared_ptr<ui::View> amountView_; // tile around the amount
    std::shared_ptr<ui::Label> amountTextField_; // the amount in the account's currency
    std::shared_ptr<ui::Label> amountLabel_; // the calculator's text as typed
    std::shared_ptr<ui::Label> currencyLabel_;
    std::shared_ptr<ui::Label> refusalLabel_; // why Done or "=" was refused, left of the calculator line
    std::shared_ptr<VXCalcButtonView> calcButtonView_;
    std::shared_ptr<VXDeciBoardView> decimalBoardView_;

    base::Decimal amount_;
    base::NumberFormatter numFormatter_; // our copy of the caller's
    std::string currencySymbol_;
    std::weak_ptr<AmountViewDelegate> amountDelegate_;
};
