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
class HistoryFilterViewDelegate;

// The popup in which the user picks History's kind of period: Day, Week, Month, Year or All.
// It dims what lies under it, opens with a spring, highlights the current kind, tells its
// delegate the kind picked and closes; a tap on the dimmed background closes it and chooses
// nothing. It stores nothing itself. The caller sets the delegate and adds it to a view, filling
// it; it removes itself when its closing animation ends. Main thread; made with create().
class HistoryFilterView : public ui::View, public ui::GestureRecognizerDelegate {
public:
    static constexpr int kFilterCount = 5;

    // Builds the popup over `frame` with `filterType` highlighted and starts opening it.
    static std::shared_ptr<HistoryFilterView> create(const ui::Rect& frame, int filterType);

    void setFilterDelegate_(std::weak_ptr<HistoryFilterViewDelegate> delegate)
    {
        filterDelegate_ = std::move(delegate);
    }

    void highlightSelectedFilterType(bool animated);
    void filterButtonTapped(ui::Control& sender);
    void openInAnimation();
    void closeInAnimation();
    void setColors();

    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

    int filterType_ = 2;
    std::weak_ptr<HistoryFilterViewDelegate> filterDelegate_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::View> popupView_;
    std::shared_ptr<ui::Label> naavTitleLabel_;
    std::array<std::shared_ptr<ui::View>, kFilterCount> rowViews_;
    std::array<std::shared_ptr<ui::Label>, kFilterCount> filterLabeLs_;
    std::array<std::shared_ptr<ui::Button>, kFilterCount> filterButtons_;
    std::shared_ptr<ui::ImageView> selectionView_;

    explicit HistoryFilterView(const ui::Rect& frame);

protected:
    void layoutSubviews() override;

private:
    void setup();
};
