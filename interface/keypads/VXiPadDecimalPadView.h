#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"

#include "interface/keypads/VXDecimalPadDelegate.h"

namespace ui {
class Button;
class Image;
}

// The bare number pad built in code for the tablet (and full width on a phone): a bar with a Done
// button over twelve keys (1 to 9; the point, 0, backspace) tagged as VXDecimalPadDelegate says.
// It keeps no text: each tap goes to the delegate given when it was built. It fades in when made;
// Done fades it out and removes it, telling nobody. Keys carry the accessibility identifiers
// "VXiPadDecimalPadView.<tag>". Main thread; made with create().
class VXiPadDecimalPadView : public ui::View {
public:
    // Its keys stay out of the focus chain: the physical keyboard types them already.
    bool focusChainEntersSubviews() const override { return false; }
    static constexpr double kBarHeight = 50;
    static constexpr double kKeyHeight = 53;

    static std::shared_ptr<VXiPadDecimalPadView> create(
        const ui::Rect& frame, bool isiPhone, std::weak_ptr<VXDecimalPadDelegate> delegate);

    void setDelegate_(std::weak_ptr<VXDecimalPadDelegate> delegate) { delegate_ = std::move(delegate); }
    void doneBtnTapped() { closeInAnimation(); }
    void close() { closeInAnimation(); }
    void openInAnimation();
    void closeInAnimation();

    // The area of the keys, in the pad's coordinates.
    ui::Rect keyArea() const { return keyArea_->frame(); }
    const std::vector<std::shared_ptr<ui::Button>>& keys() const { return keys_; }

    VXiPadDecimalPadView(const ui::Rect& frame, bool isiPhone, std::weak_ptr<VXDecimalPadDelegate> delegate);

private:
    std::shared_ptr<ui::View> bar_;
    std::shared_ptr<ui::View> keyArea_;
    std::shared_ptr<ui::Button> doneButton_;
    std::vector<std::shared_ptr<ui::Button>> keys_;
    std::weak_ptr<VXDecimalPadDelegate> delegate_;
};
