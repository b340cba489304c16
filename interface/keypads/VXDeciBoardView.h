#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Decimal.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"

#include "interface/keypads/VXDeciBoardViewDelegate.h"

namespace ui {
class Button;
struct KeyEvent;
}

// The decimal keypad: twelve keys (1 to 9; the point, 0, backspace) that type a money amount with
// at most two fraction digits (DecimalTypingRule). It keeps the text typed so far, reads it as a
// decimal after every key and tells its delegate. The keys come from the interface file
// "VXDeciBoardView" (its last top-level view, which fills the board), each tagged as the rule says,
// with the accessibility identifiers "VXDeciBoardView.<digit>", "VXDeciBoardView.point" and
// "VXDeciBoardView.backspace", and wired to boardButtonTapped; the board lays them out in a grid of
// its size. Main thread; made with std::make_shared.
class VXDeciBoardView : public ui::View, public ui::InterfaceOwner {
public:
    // Its keys stay out of the focus chain: the physical keyboard types them already.
    bool focusChainEntersSubviews() const override { return false; }
    explicit VXDeciBoardView(const ui::Rect& frame = {});

    void setDecimalDelegate_(std::weak_ptr<VXDeciBoardViewDelegate> delegate)
    {
        decimalDelegate_ = std::move(delegate);
    }
    // Seeds the text with the amount's plain text; amount_ changes only with the next key and
    // nobody is told.
    void setAmount_(const base::Decimal& amount);
    const base::Decimal& amount_() const { return amount_value_; }
    const std::string& amountTxt_() const { return amountTxt_value_; }

    // Applies the key with this tag (DecimalTypingRule) and tells the delegate unless it was refused.
    void boardButtonTapped(int tag);

    // The physical keyboard: digits, "." and the locale's decimal separator; false when no
    // character of `text` was a key.
    bool typeText(std::string_view text);
    // Backspace; false for other keys.
    bool handleKey(const ui::KeyEvent& event);

    void show() { setHidden(false); }
    void hide() { setHidden(true); }
    void setColors();

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> bgView_; // the interface file's root view
    std::vector<std::shared_ptr<ui::Button>> boardButtons_; // row by row, as in the file
    std::string amountTxt_value_ = "0";
    base::Decimal amount_value_;
    std::weak_ptr<VXDeciBoardViewDelegate> decimalDelegate_;
};
