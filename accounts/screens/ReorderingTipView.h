#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}

// The tip shown when the Accounts screen enters reorder mode: how to drag a row, and a close
// button after which the tip never shows again (AccountSettingsManager). Covers the window and
// removes itself when closed. Main thread; made with make(), then added to the window.
class ReorderingTipView : public ui::View {
public:
    // A modal key scope while it shows: Enter is closeButtonTapped, Escape is closeButtonTapped.
    bool performDefaultAction() override
    {
        closeButtonTapped();
        return true;
    }
    bool performCancelAction() override
    {
        closeButtonTapped();
        return true;
    }
    static std::shared_ptr<ReorderingTipView> make(const ui::Rect& frame);
    explicit ReorderingTipView(const ui::Rect& frame);

    void closeButtonTapped();

protected:
    void layoutSubviews() override;

private:
    void setup();
    void openInAnimation();
    void closeInAnimation();

    std::shared_ptr<ui::View> bgView_; // the backdrop
    std::shared_ptr<ui::View> popupView_; // the panel
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::shared_ptr<ui::Button> closeButton_;
    bool closing_ = false;
};
