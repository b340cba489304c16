#pragma once

#include <memory>

#include "history/screens/FilterPopupView.h"

namespace ui {
class Button;
class Control;
class Label;
}
class AccountTableFilterViewDelegate;

// The popup in which the user picks the dashboard's kind of period: Day, Month or Year. It dims
// what lies under it, opens with a spring, frames the current kind, tells its delegate the kind
// picked and closes half a second later; a tap on the dimmed background (not on the box) or on
// Close closes it without a choice. The caller sets the delegate and adds it to a view, filling
// it; it removes itself when its closing animation ends. Main thread; made with create().
class AccountTableFilterView : public FilterPopupView {
public:
    static constexpr int kFilterCount = 3;
    static constexpr double kCloseDelaySeconds = 0.5;

    // Builds the popup over `frame` with `filterType` framed and starts opening it.
    static std::shared_ptr<AccountTableFilterView> create(const ui::Rect& frame, int filterType);

    void setFilterDelegate_(std::weak_ptr<AccountTableFilterViewDelegate> delegate)
    {
        filterDelegate_ = std::move(delegate);
    }

    void filterButtonTapped(ui::Control& sender) override;
    void closeButtonTapped();
    void setColors() override;

    explicit AccountTableFilterView(const ui::Rect& frame);

private:
    std::weak_ptr<AccountTableFilterViewDelegate> filterDelegate_;
    std::shared_ptr<ui::Label> navTitleLabel_; // the box's title
    std::shared_ptr<ui::Button> closeButton_;

protected:
    void decoratePanel() override;
    void layoutSubviews() override;
};
