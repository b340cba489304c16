#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"

#include "interface/keypads/VXDecimalPadDelegate.h"

namespace ui {
class Button;
class Image;
}

// The phone's bare number pad: twelve keys in a 3 × 4 grid over a grey strip (1 to 9; the point,
// 0, backspace), a point apart, tagged as VXDecimalPadDelegate says. It keeps no text: each tap
// goes to the delegate. Keys carry the accessibility identifiers "VxDecimalPadView.<tag>".
// Main thread; made with std::make_shared.
class VxDecimalPadView : public ui::View {
public:
    // Its keys stay out of the focus chain: the physical keyboard types them already.
    bool focusChainEntersSubviews() const override { return false; }
    static constexpr double kStripHeight = 221;
    static constexpr double kKeyHeight = 54;
    static constexpr double kRowPitch = 55;

    explicit VxDecimalPadView(const ui::Rect& frame);

    void setDelegate_(std::weak_ptr<VXDecimalPadDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::vector<std::shared_ptr<ui::Button>>& keys() const { return keys_; }

    // A 1 × 1 point image of the colour.
    static std::shared_ptr<ui::Image> imageWithColor(ui::Color color);

private:
    std::shared_ptr<ui::View> strip_;
    std::vector<std::shared_ptr<ui::Button>> keys_; // i = 1 to 12, row by row
    std::weak_ptr<VXDecimalPadDelegate> delegate_;
};
