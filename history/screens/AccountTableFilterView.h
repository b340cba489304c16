#pragma once

#include <array>
#include <memory>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
}
class AccountTableFilterViewDelegate;

// The popup in which the user picks the dashboard's kind of period: Day, Month or Year. It dims
// what lies under it, opens with a spring, frames the current kind, tells its delegate the kind
// picked and closes half a second later; a tap on the dimmed background (not on the box) or on
// Close closes it without a choice. The caller sets the delegate and adds it to a view, filling
// it; it removes itself when its closing animation ends. Main thread; made with create().
class AccountTableFilterView : public ui::View, public ui::GestureRecognizerDelegate {
public:
    static constexpr int kFilterCount = 3;
    static constexpr double kCloseDelaySeconds = 0.5;

    // Builds the popup over `frame` with `filterType` framed and starts opening it.
    static std::shared_ptr<AccountTableFilterView> create(const ui::Rect& frame, int filterType);

    void setFilterDelegate_(std::weak_ptr<AccountTableFilterViewDelegate> delegate)
    {
        filterDelegate_ = std::move(delegate);
    }

    void filterButtonTapped(ui::Control& sender);
    void closeButtonTapped();
    void openInAnimation();
    void closeInAnimation();
    void highlightSelectedFilterType(bool animated);
    void setColors();

    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

    int filterType_ = 1;
    std::weak_ptr<AccountTableFilterViewDelegate> filterDelegate_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::View> popupView_;
    std::shared_ptr<ui::Label> navTitleLabel_;
    std::array<std::shared_ptr<ui::View>, kFilterCount> rowViews_;
    std::array<std::shared_ptr<ui::Label>, kFilterCount> filterLabeLs_;
    std::array<std::shared_ptr<ui::Button>, kFilterCount> filterButtons_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::ImageView> selectionView_;

    explicit AccountTableFilterView(const ui::Rect& frame);

protected:
    void layoutSubviews() override;

private:
    void setup();
    bool closing_ = false;
};
