#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableViewCell.h"

namespace ui {

class Button;
class GestureRecognizer;
class PanGestureRecognizer;
namespace detail {
    class SidewaysPan;
}
class SwipeActionTableViewCell;

// One action button of a swipeable row: its title on its colour, and what a tap on it does.
struct SwipeActionButton {
    std::string title;
    Color color;
    std::function<void(SwipeActionTableViewCell& cell)> callback;
};

// Which buttons show: the left ones (the row was dragged to the right) or the right ones.
enum class SwipeActionSide { Left, Right };

// A table row with action buttons on either side, revealed by dragging the row sideways. Released
// past half the buttons' width, the row stays open with its buttons showing; otherwise it slides
// back. A tap on a button calls its callback and closes the row; a touch on the row's content or
// anywhere else in the window closes it (that touch still does what it does there). A side with
// no buttons does not open. Buttons are per row: prepareForReuse closes the row and drops them.
// Main thread only.
class SwipeActionTableViewCell : public TableViewCell {
public:
    static constexpr double kAnimationDuration = 0.25;
    static constexpr double kMinimumButtonWidth = 74;

    explicit SwipeActionTableViewCell(
        TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});
    ~SwipeActionTableViewCell() override;

    // The buttons of a side, in order from the row's edge inwards.
    void setLeftButtons(std::vector<SwipeActionButton> buttons);
    void setRightButtons(std::vector<SwipeActionButton> buttons);
    const std::vector<SwipeActionButton>& leftButtons() const { return left_.buttons; }
    const std::vector<SwipeActionButton>& rightButtons() const { return right_.buttons; }

    // The side showing its buttons, if any.
    std::optional<SwipeActionSide> openSide() const { return open_; }
    void showSwipe(SwipeActionSide side, bool animated = true);
    void hideSwipe(bool animated = true);

    // The button views of a side (for tests and for styling their titles).
    const std::vector<std::shared_ptr<Button>>& buttonViews(SwipeActionSide side) const;

    void prepareForReuse() override;

protected:
    void layoutSubviews() override;
    void didMoveToWindow() override;

private:
    struct Side {
        std::vector<SwipeActionButton> buttons;
        std::vector<std::shared_ptr<Button>> views;
        std::vector<double> widths; // each button's own width
        std::shared_ptr<View> strip; // holds the buttons, clipped to what is revealed
        double width = 0; // of all buttons together
    };
    class OutsideTouch;

    Side& side(SwipeActionSide which) { return which == SwipeActionSide::Left ? left_ : right_; }
    const Side& side(SwipeActionSide which) const { return which == SwipeActionSide::Left ? left_ : right_; }
    void setButtons(SwipeActionSide which, std::vector<SwipeActionButton> buttons);
    void handlePan();
    void handleContentTap();
    void buttonTapped(SwipeActionSide which, std::size_t index);
    void slideTo(double offset, bool animated);
    void watchOutsideTouches(bool watch);

    Side left_;
    Side right_;
    std::optional<SwipeActionSide> open_;
    double panStartOffset_ = 0;
    std::shared_ptr<detail::SidewaysPan> pan_;
    std::shared_ptr<GestureRecognizer> contentTap_;
    std::shared_ptr<OutsideTouch> outsideTouch_; // on the window while the row is open
};

} // namespace ui
