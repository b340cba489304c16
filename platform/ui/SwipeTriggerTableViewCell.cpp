#include "platform/ui/SwipeTriggerTableViewCell.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/ui/Animator.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/detail/SidewaysPan.h"

namespace ui {

namespace {

    // The strip's colour while the drag has not reached a trigger point.
    constexpr Color kDefaultStripColor = Color::fromRGBA8(227, 227, 227);

    double sign(SwipeTriggerDirection direction)
    {
        return direction == SwipeTriggerDirection::Right ? 1 : -1;
    }

} // namespace

SwipeTriggerTableViewCell::SwipeTriggerTableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier))
    , defaultColor_(kDefaultStripColor)
    , strip_(std::make_shared<View>())
{
    strip_->setClipsToBounds(true);
    strip_->setUserInteractionEnabled(false);
    strip_->setHidden(true);
    insertSubviewBelow(strip_, &contentView());
    // The cell drags only when dragging is on, no release is animating, it has not left the
    // row, and some direction is armed.
    pan_ = std::make_shared<detail::SidewaysPan>(*this, [this] {
        bool armed = hasArm(SwipeTriggerDirection::Left) || hasArm(SwipeTriggerDirection::Right);
        return shouldDrag_ && !busy_ && !exited_ && armed;
    });
    pan_->addTarget([this](GestureRecognizer&) { handlePan(); });
    addGestureRecognizer(pan_);
}

SwipeTriggerTableViewCell::~SwipeTriggerTableViewCell() = default;

std::size_t SwipeTriggerTableViewCell::slot(SwipeTriggerState state)
{
    return std::size_t(state.direction == SwipeTriggerDirection::Left) * 2
        + std::size_t(state.trigger == SwipeTrigger::Second);
}

void SwipeTriggerTableViewCell::setSwipeGestureWithView(
    std::shared_ptr<View> view, Color color, SwipeTriggerMode mode, SwipeTriggerState state, Completion completion)
{
    arms_[slot(state)] = Arm { std::move(view), color, mode, std::move(completion) };
    setNeedsLayout();
}

void SwipeTriggerTableViewCell::removeAllSwipeGestures()
{
    for (auto& arm : arms_)
        arm.reset();
    if (shownView_)
        shownView_->removeFromSuperview();
    shownView_.reset();
    setNeedsLayout();
}

bool SwipeTriggerTableViewCell::isArmed(SwipeTriggerState state) const
{
    return arms_[slot(state)].has_value();
}

const SwipeTriggerTableViewCell::Arm* SwipeTriggerTableViewCell::armFor(SwipeTriggerState state) const
{
    const auto& arm = arms_[slot(state)];
    return arm ? &*arm : nullptr;
}

bool SwipeTriggerTableViewCell::hasArm(SwipeTriggerDirection direction) const
{
    return isArmed({ direction, SwipeTrigger::First }) || isArmed({ direction, SwipeTrigger::Second });
}

void SwipeTriggerTableViewCell::setFirstTrigger(double fraction)
{
    assert(fraction > 0 && fraction < 1);
    firstTrigger_ = fraction;
}

void SwipeTriggerTableViewCell::setSecondTrigger(double fraction)
{
    assert(fraction > firstTrigger_ && fraction < 1);
    secondTrigger_ = fraction;
}

void SwipeTriggerTableViewCell::setDefaultColor(Color color)
{
    if (color == defaultColor_)
        return;
    defaultColor_ = color;
    setNeedsLayout();
}

std::optional<SwipeTriggerState> SwipeTriggerTableViewCell::stateAtOffset(double offset) const
{
    double width = bounds().width();
    if (width <= 0 || offset == 0)
        return std::nullopt;
    double fraction = std::abs(offset) / width;
    if (fraction < firstTrigger_)
        return std::nullopt;
    auto direction = offset > 0 ? SwipeTriggerDirection::Right : SwipeTriggerDirection::Left;
    // Past the second trigger with nothing armed there, the first one's swipe still applies;
    // with nothing armed at the first, the drag acts only past the second.
    if (fraction >= secondTrigger_ && isArmed({ direction, SwipeTrigger::Second }))
        return SwipeTriggerState { direction, SwipeTrigger::Second };
    if (isArmed({ direction, SwipeTrigger::First }))
        return SwipeTriggerState { direction, SwipeTrigger::First };
    return std::nullopt;
}

std::optional<SwipeTriggerState> SwipeTriggerTableViewCell::reachedState() const
{
    return stateAtOffset(contentOffsetX());
}

// ---- Dragging ----

void SwipeTriggerTableViewCell::handlePan()
{
    switch (pan_->state()) {
    case GestureRecognizerState::Began:
    case GestureRecognizerState::Changed: {
        dragging_ = true;
        double offset = pan_->translationInView(this).x;
        // A direction with nothing armed stays shut.
        if ((offset > 0 && !hasArm(SwipeTriggerDirection::Right))
            || (offset < 0 && !hasArm(SwipeTriggerDirection::Left)))
            offset = 0;
        double width = bounds().width();
        setContentOffsetX(std::clamp(offset, -width, width));
        break;
    }
    case GestureRecognizerState::Ended:
        dragging_ = false;
        release(contentOffsetX());
        break;
    case GestureRecognizerState::Cancelled:
        dragging_ = false;
        swipeToOriginWithCompletion();
        break;
    default:
        break;
    }
}

void SwipeTriggerTableViewCell::release(double offset)
{
    auto state = stateAtOffset(offset);
    const Arm* arm = state ? armFor(*state) : nullptr;
    if (!arm) {
        swipeToOriginWithCompletion();
        return;
    }
    // The arm may be replaced by the completion (the data source re-arms on reload): keep copies.
    auto completion = arm->completion;
    auto mode = arm->mode;
    auto self = std::static_pointer_cast<SwipeTriggerTableViewCell>(sharedView());
    auto finish = [self, completion, reached = *state, mode] {
        self->busy_ = false;
        if (completion)
            completion(*self, reached, mode);
    };
    busy_ = true;
    if (mode == SwipeTriggerMode::SlidesBack) {
        swipeToOriginWithCompletion(finish);
        return;
    }
    exited_ = true;
    double target = sign(state->direction) * bounds().width();
    Animator::animateWithDuration(
        kAnimationDuration, 0, AnimationOptions::CurveEaseOut,
        [&] {
            setContentOffsetX(target);
            layoutIfNeeded();
        },
        [finish](bool) { finish(); });
}

void SwipeTriggerTableViewCell::swipeToOriginWithCompletion(std::function<void()> completion)
{
    exited_ = false;
    busy_ = true;
    auto self = std::static_pointer_cast<SwipeTriggerTableViewCell>(sharedView());
    Animator::animateWithDuration(
        kAnimationDuration, 0, AnimationOptions::CurveEaseOut,
        [&] {
            setContentOffsetX(0);
            layoutIfNeeded();
        },
        [self, completion = std::move(completion)](bool) {
            self->busy_ = false;
            if (completion)
                completion();
        });
}

void SwipeTriggerTableViewCell::prepareForReuse()
{
    dragging_ = false;
    exited_ = false;
    busy_ = false;
    removeAllSwipeGestures();
    TableViewCell::prepareForReuse();
}

// ---- Layout ----

void SwipeTriggerTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    updateReveal();
}

void SwipeTriggerTableViewCell::updateReveal()
{
    Rect b = bounds();
    double offset = contentOffsetX();
    if (offset == 0) {
        strip_->setHidden(true);
        return;
    }
    auto direction = offset > 0 ? SwipeTriggerDirection::Right : SwipeTriggerDirection::Left;
    double width = std::abs(offset);
    strip_->setHidden(false);
    strip_->setFrame(Rect(offset > 0 ? 0 : b.width() - width, 0, width, b.height()));

    // The view and colour of the state reached, else those of the first armed trigger on
    // the default colour.
    auto reached = stateAtOffset(offset);
    const Arm* arm = reached ? armFor(*reached) : nullptr;
    strip_->setBackgroundColor(arm ? arm->color : defaultColor_);
    if (!arm)
        arm = armFor({ direction, SwipeTrigger::First });
    if (!arm)
        arm = armFor({ direction, SwipeTrigger::Second });
    std::shared_ptr<View> view = arm ? arm->view : nullptr;
    if (view != shownView_) {
        if (shownView_ && shownView_->superview() == strip_.get())
            shownView_->removeFromSuperview();
        shownView_ = view;
        if (view)
            strip_->addSubview(view);
    }
    if (!view)
        return;
    // At the row's edge while the strip is narrower than the view, then next to the content.
    Size size = view->bounds().size;
    double x = offset > 0 ? std::max(0.0, width - size.width) : std::min(0.0, width - size.width);
    view->setFrame(Rect(x, (b.height() - size.height) / 2, size.width, size.height));
}

} // namespace ui
