#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/TableViewCell.h"

namespace ui {

class PanGestureRecognizer;
namespace detail {
    class SidewaysPan;
}
class SwipeTriggerTableViewCell;

// Which way the row is dragged: Right moves the content to the right and reveals the cell's
// left edge; Left the other way.
enum class SwipeTriggerDirection { Right, Left };
// How far the drag went: past the first trigger point, or past the second, further one.
enum class SwipeTrigger { First, Second };

// What the row does when released past a trigger point: it slides back into place and then
// calls the completion, or it leaves the cell on its side and then calls the completion (it
// stays out until swipeToOriginWithCompletion or reuse).
enum class SwipeTriggerMode { SlidesBack, Exits };

struct SwipeTriggerState {
    SwipeTriggerDirection direction = SwipeTriggerDirection::Right;
    SwipeTrigger trigger = SwipeTrigger::First;

    friend bool operator==(const SwipeTriggerState&, const SwipeTriggerState&) = default;
};

// A table row whose content can be dragged sideways to reveal a view on a colour. Each direction
// has up to two trigger points (fractions of the row's width, firstTrigger and secondTrigger);
// for each (direction, trigger) the owner arms a view, a colour, a mode and a completion with
// setSwipeGestureWithView. While the drag has not reached the first trigger the revealed strip
// shows defaultColor; past a trigger it shows that trigger's colour. Past the second trigger with
// nothing armed there, the first trigger's swipe applies (and is the state reported). Released before the first
// trigger, the row slides home and nothing is called; released past one, the row slides back or exits as its mode says
// and the completion is called once, with the cell, the state reached and the mode. A direction with nothing armed does
// not move. Arming is per row: prepareForReuse drops every armed swipe, so a data source arms the cell each time it
// hands it out. Main thread only.
class SwipeTriggerTableViewCell : public TableViewCell {
public:
    using Completion
        = std::function<void(SwipeTriggerTableViewCell& cell, SwipeTriggerState state, SwipeTriggerMode mode)>;

    static constexpr double kDefaultFirstTrigger = 0.25;
    static constexpr double kDefaultSecondTrigger = 0.75;
    static constexpr double kAnimationDuration = 0.3;

    explicit SwipeTriggerTableViewCell(
        TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});
    ~SwipeTriggerTableViewCell() override;

    // Arms one (direction, trigger): `view` (may be empty) is shown centred vertically in the
    // revealed strip, next to the content's edge once the strip is wider than it.
    void setSwipeGestureWithView(
        std::shared_ptr<View> view, Color color, SwipeTriggerMode mode, SwipeTriggerState state, Completion completion);
    // Disarms every (direction, trigger).
    void removeAllSwipeGestures();
    bool isArmed(SwipeTriggerState state) const;

    double firstTrigger() const { return firstTrigger_; }
    void setFirstTrigger(double fraction); // 0 < fraction < 1
    double secondTrigger() const { return secondTrigger_; }
    void setSecondTrigger(double fraction); // past the first trigger, below 1
    Color defaultColor() const { return defaultColor_; }
    void setDefaultColor(Color color);
    bool shouldDrag() const { return shouldDrag_; }
    void setShouldDrag(bool drags) { shouldDrag_ = drags; }

    bool isDragging() const { return dragging_; }
    bool isExited() const { return exited_; }
    // The (direction, trigger) the current offset has reached, if any.
    std::optional<SwipeTriggerState> reachedState() const;

    // Slides the content back home (animated) and then calls `completion` (may be empty).
    void swipeToOriginWithCompletion(std::function<void()> completion = {});

    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    struct Arm {
        std::shared_ptr<View> view;
        Color color;
        SwipeTriggerMode mode = SwipeTriggerMode::SlidesBack;
        Completion completion;
    };

    static std::size_t slot(SwipeTriggerState state);
    const Arm* armFor(SwipeTriggerState state) const;
    bool hasArm(SwipeTriggerDirection direction) const;
    std::optional<SwipeTriggerState> stateAtOffset(double offset) const;
    void handlePan();
    void release(double offset);
    void updateReveal();

    std::array<std::optional<Arm>, 4> arms_;
    double firstTrigger_ = kDefaultFirstTrigger;
    double secondTrigger_ = kDefaultSecondTrigger;
    Color defaultColor_;
    bool shouldDrag_ = true;
    bool dragging_ = false;
    bool exited_ = false;
    bool busy_ = false; // a release is animating; a second drag waits for it
    std::shared_ptr<View> strip_; // the revealed area, clipping the shown view
    std::shared_ptr<View> shownView_;
    std::shared_ptr<detail::SidewaysPan> pan_;
};

} // namespace ui
