#pragma once

#include <memory>

#include "history/screens/FilterPopupView.h"

namespace ui {
class Control;
class Label;
}
class HistoryFilterViewDelegate;

// The popup in which the user picks History's kind of period: Day, Week, Month, Year or All.
// It dims what lies under it, opens with a spring, highlights the current kind, tells its
// delegate the kind picked and closes; a tap on the dimmed background closes it and chooses
// nothing. It stores nothing itself. The caller sets the delegate and adds it to a view, filling
// it; it removes itself when its closing animation ends. Main thread; made with create().
class HistoryFilterView : public FilterPopupView {
public:
    static constexpr int kFilterCount = 5;

    // Builds the popup over `frame` with `filterType` highlighted and starts opening it.
    static std::shared_ptr<HistoryFilterView> create(const ui::Rect& frame, int filterType);

    void setFilterDelegate_(std::weak_ptr<HistoryFilterViewDelegate> delegate)
    {
        filterDelegate_ = std::move(delegate);
    }

    void filterButtonTapped(ui::Control& sender) override;

    explicit HistoryFilterView(const ui::Rect& frame);

    const std::shared_ptr<ui::Label>& naavTitleLabel() const { return naavTitleLabel_; }

private:
    std::weak_ptr<HistoryFilterViewDelegate> filterDelegate_;
    std::shared_ptr<ui::Label> naavTitleLabel_; // the panel's title

protected:
    void decoratePanel() override;
    ui::Color backgroundDimColor() const override;
};
