#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Dispatch.h"
#include "platform/gfx/Context.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {

    constexpr double kDecelerationRate = 0.998; // share of the speed kept per millisecond
    constexpr double kStopSpeed = 20; // points per second below which deceleration ends
    constexpr double kFlickSpeed = 50; // a release slower than this does not decelerate
    constexpr double kPagingFlickSpeed = 250; // a release faster than this turns the page
    constexpr double kSnapDuration = 0.3; // paging, springing back, animated offsets
    constexpr double kIndicatorThickness = 3;
    constexpr double kIndicatorInset = 2; // from the edges of the bounds
    constexpr double kIndicatorMinimumLength = 36;
    constexpr double kIndicatorHideDelay = 0.5;
    constexpr double kIndicatorFadeDuration = 0.25;

    // Where an exponentially slowing movement starting at speed `speed` has come after
    // `milliseconds`, as a share of where it ends.
    double decayDistance(double speed, double milliseconds)
    {
        return speed / 1000 * kDecelerationRate * (1 - std::pow(kDecelerationRate, milliseconds))
            / (1 - kDecelerationRate);
    }

} // namespace

// The drag of the content. A touch coming down stops any movement in progress, as a finger
// catching the content would.
class ScrollView::Pan : public PanGestureRecognizer {
public:
    explicit Pan(ScrollView& owner)
        : owner_(owner)
    {
    }

protected:
    void touchesBegan(const TouchSet& touches) override
    {
        PanGestureRecognizer::touchesBegan(touches);
        start_ = locationInView(&owner_);
        owner_.tracking_ = true;
        if (owner_.scrollAnimation_ && !owner_.dragging_)
            owner_.stopScrollAnimation();
    }
    void touchesMoved(const TouchSet& touches) override
    {
        if (state() == GestureRecognizerState::Possible) {
            Point translation = translationInView(&owner_);
            if (std::hypot(translation.x, translation.y) >= kMinimumDistance
                && !owner_.shouldBeginDragging(start_, translation)) {
                setState(GestureRecognizerState::Failed);
                return;
            }
        }
        PanGestureRecognizer::touchesMoved(touches);
    }
    void touchesEnded(const TouchSet& touches) override
    {
        owner_.tracking_ = false;
        PanGestureRecognizer::touchesEnded(touches);
    }
    void touchesCancelled(const TouchSet& touches) override
    {
        owner_.tracking_ = false;
        PanGestureRecognizer::touchesCancelled(touches);
    }

private:
    ScrollView& owner_; // owns this recognizer through its view
    Point start_; // where the finger came down, in the owner's coordinates
};

// A thin rounded bar showing which part of the content is on screen.
class ScrollView::Indicator : public View {
public:
    Indicator()
    {
        setUserInteractionEnabled(false);
        setAlpha(0);
        layer().setCornerRadius(kIndicatorThickness / 2);
    }
};

ScrollView::ScrollView(const Rect& frame)
    : View(frame)
    , pan_(std::make_shared<Pan>(*this))
    , verticalIndicator_(std::make_shared<Indicator>())
    , horizontalIndicator_(std::make_shared<Indicator>())
{
    // Content moves past the edges as it scrolls; only what lies within the bounds shows.
    setClipsToBounds(true);
    pan_->addTarget([this](GestureRecognizer&) { handlePan(); });
    addGestureRecognizer(pan_);
    setIndicatorStyle(ScrollIndicatorStyle::Default);
    addSubview(verticalIndicator_);
    addSubview(horizontalIndicator_);
}

ScrollView::~ScrollView()
{
    if (scrollAnimation_)
        Animator::cancelValueAnimation(*scrollAnimation_);
}

PanGestureRecognizer& ScrollView::panGestureRecognizer()
{
    return *pan_;
}

// ---- Offset and limits ----

void ScrollView::setContentSize(Size size)
{
    if (size == contentSize_)
        return;
    contentSize_ = size;
    setNeedsLayout();
}

void ScrollView::setContentInset(EdgeInsets inset)
{
    if (inset == contentInset_)
        return;
    contentInset_ = inset;
    setNeedsLayout();
}

EdgeInsets ScrollView::barInsetsApplied() const
{
    // A row of pages keeps its height: its content is as tall as it is and moves only sideways.
    bool sidewaysOnly
        = pagingEnabled_ || (contentSize_.width > bounds().width() && contentSize_.height <= bounds().height());
    if (sidewaysOnly)
        return {};
    EdgeInsets bars = insetsCoveredByBars();
    return { bars.top, 0, bars.bottom, 0 };
}

EdgeInsets ScrollView::adjustedContentInset() const
{
    EdgeInsets bars = barInsetsApplied();
    return { contentInset_.top + bars.top, contentInset_.left, contentInset_.bottom + bars.bottom,
        contentInset_.right };
}

Rect ScrollView::unobscuredBounds() const
{
    return bounds().inset(barInsetsApplied());
}

bool ScrollView::scrollByKey(Key key)
{
    Point least = minimumContentOffset();
    Point most = maximumContentOffset();
    // A list as tall as its content (one in a scrolling page) leaves the key to the page around it.
    if (most.y <= least.y)
        return false;
    Point offset = contentOffset();
    double clear = unobscuredBounds().height();
    double page = std::max(clear - 44, clear / 2);
    switch (key) {
    case Key::PageUp:
        offset.y -= page;
        break;
    case Key::PageDown:
        offset.y += page;
        break;
    case Key::Home:
        offset.y = least.y;
        break;
    case Key::End:
        offset.y = most.y;
        break;
    default:
        return false;
    }
    offset.y = std::clamp(offset.y, least.y, std::max(least.y, most.y));
    setContentOffset(offset);
    return true;
}

Point ScrollView::minimumContentOffset() const
{
    EdgeInsets inset = adjustedContentInset();
    return { -inset.left, -inset.top };
}

Point ScrollView::maximumContentOffset() const
{
    Point minimum = minimumContentOffset();
    EdgeInsets inset = adjustedContentInset();
    return { std::max(minimum.x, contentSize_.width + inset.right - bounds().width()),
        std::max(minimum.y, contentSize_.height + inset.bottom - bounds().height()) };
}

Point ScrollView::clampedOffset(Point offset) const
{
    Point minimum = minimumContentOffset();
    Point maximum = maximumContentOffset();
    return { std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y) };
}

bool ScrollView::canScrollHorizontally() const
{
    return maximumContentOffset().x > minimumContentOffset().x || (bounces_ && alwaysBounceHorizontal_);
}

bool ScrollView::canScrollVertically() const
{
    return maximumContentOffset().y > minimumContentOffset().y || (bounces_ && alwaysBounceVertical_);
}

void ScrollView::setContentOffset(Point offset, bool animated)
{
    stopScrollAnimation();
    if (!animated) {
        applyOffset(offset);
        return;
    }
    animateOffset(offset, kSnapDuration, false, {});
}

void ScrollView::applyOffset(Point offset)
{
    // On whole device pixels: what is in view then moves by whole pixels, and the frame moves the
    // pixels it has rather than drawing them again (ui::DamageTracker::collectFrame).
    double scale = Screen::main().drawingScale();
    if (scale > 0)
        offset = { std::round(offset.x * scale) / scale, std::round(offset.y * scale) / scale };
    if (offset == contentOffset())
        return;
    setBounds(Rect(offset, bounds().size));
    auto self = sharedView();
    placeIndicators();
    contentOffsetDidChange();
    if (auto delegate = delegate_.lock())
        delegate->scrollViewDidScroll(*this);
}

void ScrollView::keepContentOffsetWithinLimits()
{
    if (dragging_ || scrollAnimation_)
        return;
    applyOffset(clampedOffset(contentOffset()));
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated)
{
    // Moves the part of the bounds clear of the bars over `rect`; the offset keeps that part's place.
    Rect visible = unobscuredBounds();
    Point origin = bounds().origin;
    Point start = visible.origin;
    // Along each axis: bring the far edge in, then the near edge (which wins for a rect larger
    // than the view).
    if (rect.maxX() > visible.maxX())
        start.x = rect.maxX() - visible.width();
    if (rect.minX() < start.x)
        start.x = rect.minX();
    if (rect.maxY() > visible.maxY())
        start.y = rect.maxY() - visible.height();
    if (rect.minY() < start.y)
        start.y = rect.minY();
    Point offset = clampedOffset({ origin.x + start.x - visible.minX(), origin.y + start.y - visible.minY() });
    if (offset != origin)
        setContentOffset(offset, animated);
    // The scroll view around this one (a list inside a scrolling page) brings the part on show into
    // its own view in turn; `rect` lies where this view's move puts it.
    for (View* above = superview(); above; above = above->superview()) {
        auto* outer = dynamic_cast<ScrollView*>(above);
        if (!outer)
            continue;
        Rect moved = rect.offsetBy(origin.x - offset.x, origin.y - offset.y);
        Rect shown = moved.intersection(visible);
        outer->scrollRectToVisible(convertRect(shown.isEmpty() ? moved : shown, outer), animated);
        break;
    }
}

void ScrollView::setScrollEnabled(bool enabled)
{
    scrollEnabled_ = enabled;
    pan_->setEnabled(enabled);
}

bool ScrollView::canCancelContentTouches() const
{
    return pan_->cancelsTouchesInView();
}

void ScrollView::setCanCancelContentTouches(bool cancels)
{
    pan_->setCancelsTouchesInView(cancels);
}

// ---- Dragging ----

void ScrollView::handlePan()
{
    switch (pan_->state()) {
    case GestureRecognizerState::Began:
        beginDragging();
        break;
    case GestureRecognizerState::Changed: {
        Point translation = pan_->translationInView(this);
        Point wanted = dragStartOffset_;
        if (canScrollHorizontally())
            wanted.x -= translation.x;
        if (canScrollVertically())
            wanted.y -= translation.y;
        Point inside = clampedOffset(wanted);
        // Beyond the ends the content follows at half speed, or not at all without bouncing.
        Point offset = bounces_ ? inside + (wanted - inside) * 0.5 : inside;
        applyOffset(offset);
        break;
    }
    case GestureRecognizerState::Ended:
        endDragging(pan_->velocityInView(this));
        break;
    case GestureRecognizerState::Cancelled:
        endDragging({});
        break;
    default:
        break;
    }
}

void ScrollView::beginDragging()
{
    auto self = sharedView();
    stopScrollAnimation();
    // The translation counts from where the finger came down, so the content catches up with
    // the few points moved before the drag was recognized.
    dragStartOffset_ = contentOffset();
    dragging_ = true;
    showIndicators();
    if (auto delegate = delegate_.lock())
        delegate->scrollViewWillBeginDragging(*this);
}

void ScrollView::endDragging(Point velocity)
{
    auto self = sharedView();
    dragging_ = false;
    if (!canScrollHorizontally())
        velocity.x = 0;
    if (!canScrollVertically())
        velocity.y = 0;

    Point offset = contentOffset();
    Point target = offset;
    double duration = kSnapDuration;
    bool decay = false;
    if (pagingEnabled_) {
        target = pageTarget(velocity);
    } else if (clampedOffset(offset) != offset) {
        target = clampedOffset(offset);
    } else if (std::hypot(velocity.x, velocity.y) >= kFlickSpeed) {
        double speed = std::max(std::abs(velocity.x), std::abs(velocity.y));
        double milliseconds = std::log(kStopSpeed / speed) / std::log(kDecelerationRate);
        target = clampedOffset(
            { offset.x - decayDistance(velocity.x, milliseconds), offset.y - decayDistance(velocity.y, milliseconds) });
        duration = milliseconds / 1000;
        decay = true;
    }
    bool willDecelerate = target != offset;
    if (auto delegate = delegate_.lock())
        delegate->scrollViewDidEndDragging(*this, willDecelerate);
    if (!willDecelerate) {
        hideIndicatorsSoon();
        return;
    }
    decelerating_ = true;
    animateOffset(target, duration, true, decay ? velocity : Point {});
}

Point ScrollView::pageTarget(Point velocity) const
{
    Size page = bounds().size;
    Point offset = contentOffset();
    Point minimum = minimumContentOffset();
    Point maximum = maximumContentOffset();
    auto axis = [](double position, double pageLength, double speed, double low, double high) {
        if (pageLength <= 0)
            return position;
        double current = std::round(position / pageLength);
        if (speed <= -kPagingFlickSpeed)
            current = std::floor(position / pageLength) + 1;
        else if (speed >= kPagingFlickSpeed)
            current = std::ceil(position / pageLength) - 1;
        return std::clamp(current * pageLength, low, high);
    };
    return { axis(offset.x, page.width, velocity.x, minimum.x, maximum.x),
        axis(offset.y, page.height, velocity.y, minimum.y, maximum.y) };
}

// ---- Movement on its own ----

void ScrollView::animateOffset(Point target, double duration, bool deceleration, Point velocity)
{
    Point start = contentOffset();
    Point distance = target - start;
    bool decay = velocity != Point {};
    double milliseconds = duration * 1000;
    double total = decay ? std::max(1e-9, 1 - std::pow(kDecelerationRate, milliseconds)) : 1;
    std::weak_ptr<View> weak = sharedView();
    auto step = [weak, start, distance, decay, milliseconds, total](double progress) {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!self)
            return;
        double share = decay ? (1 - std::pow(kDecelerationRate, progress * milliseconds)) / total : progress;
        self->applyOffset(start + distance * share);
    };
    auto done = [weak, deceleration](bool finished) {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!self || !finished)
            return;
        self->scrollAnimation_.reset();
        self->finishMovement(deceleration);
    };
    scrollAnimationIsDeceleration_ = deceleration;
    scrollAnimation_
        = Animator::animateValue(duration, decay ? AnimationCurve::Linear : AnimationCurve::EaseOut, step, done);
}

void ScrollView::stopScrollAnimation()
{
    if (!scrollAnimation_)
        return;
    Animator::cancelValueAnimation(*scrollAnimation_);
    scrollAnimation_.reset();
    bool wasDeceleration = scrollAnimationIsDeceleration_;
    // A deceleration caught by the finger ends where it is, but inside the limits.
    if (wasDeceleration && !dragging_)
        applyOffset(clampedOffset(contentOffset()));
    finishMovement(wasDeceleration);
}

void ScrollView::finishMovement(bool wasDeceleration)
{
    hideIndicatorsSoon();
    if (wasDeceleration) {
        decelerating_ = false;
        if (auto delegate = delegate_.lock())
            delegate->scrollViewDidEndDecelerating(*this);
    } else if (auto delegate = delegate_.lock()) {
        delegate->scrollViewDidEndScrollingAnimation(*this);
    }
}

bool ScrollView::scrollWheel(double dx, double dy)
{
    if (!scrollEnabled_)
        return View::scrollWheel(dx, dy);
    bool horizontal = dx != 0 && maximumContentOffset().x > minimumContentOffset().x;
    bool vertical = dy != 0 && maximumContentOffset().y > minimumContentOffset().y;
    if (!horizontal && !vertical)
        return View::scrollWheel(dx, dy);
    stopScrollAnimation();
    Point offset = contentOffset();
    applyOffset(clampedOffset({ offset.x + (horizontal ? dx : 0), offset.y + (vertical ? dy : 0) }));
    showIndicators();
    hideIndicatorsSoon();
    return true;
}

// ---- Indicators ----

void ScrollView::setShowsVerticalScrollIndicator(bool shows)
{
    if (shows == showsVerticalIndicator_)
        return;
    showsVerticalIndicator_ = shows;
    setNeedsLayout();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows)
{
    if (shows == showsHorizontalIndicator_)
        return;
    showsHorizontalIndicator_ = shows;
    setNeedsLayout();
}

void ScrollView::setIndicatorStyle(ScrollIndicatorStyle style)
{
    indicatorStyle_ = style;
    Color color = style == ScrollIndicatorStyle::White ? Color::withWhite(1, 0.5) : Color::withWhite(0, 0.35);
    verticalIndicator_->setBackgroundColor(color);
    horizontalIndicator_->setBackgroundColor(color);
}

void ScrollView::flashScrollIndicators()
{
    showIndicators();
    hideIndicatorsSoon();
}

void ScrollView::showIndicators()
{
    ++indicatorGeneration_;
    placeIndicators();
    for (auto* indicator : { verticalIndicator_.get(), horizontalIndicator_.get() }) {
        Animator::removeAllAnimations(*indicator);
        indicator->setAlpha(1);
    }
}

void ScrollView::hideIndicatorsSoon()
{
    int generation = ++indicatorGeneration_;
    std::weak_ptr<View> weak = sharedView();
    base::Dispatch::after(kIndicatorHideDelay, [weak, generation] {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!self || self->indicatorGeneration_ != generation || self->dragging_ || self->decelerating_)
            return;
        // A fade of the bars moves nothing: input is not held for it.
        Animator::animateWithDuration(kIndicatorFadeDuration, 0, AnimationOptions::AllowUserInteraction, [&] {
            self->verticalIndicator_->setAlpha(0);
            self->horizontalIndicator_->setAlpha(0);
        });
    });
}

void ScrollView::placeIndicators()
{
    Rect visible = bounds();
    Rect area = visible.inset({ kIndicatorInset, kIndicatorInset, kIndicatorInset, kIndicatorInset });
    EdgeInsets inset = adjustedContentInset();
    double contentHeight = contentSize_.height + inset.top + inset.bottom;
    double contentWidth = contentSize_.width + inset.left + inset.right;

    // Each bar's length is the visible share of the content; it shortens when pulled past an end.
    auto place = [](double areaStart, double areaLength, double visibleLength, double content, double offset,
                     double minimumOffset, double maximumOffset) {
        double length = std::max(kIndicatorMinimumLength, areaLength * visibleLength / std::max(content, 1.0));
        double overshoot = offset < minimumOffset ? minimumOffset - offset : std::max(0.0, offset - maximumOffset);
        length = std::max(kIndicatorThickness * 2, std::min(areaLength, length - overshoot));
        double range = maximumOffset - minimumOffset;
        double share = range > 0 ? std::clamp((offset - minimumOffset) / range, 0.0, 1.0) : 0;
        return std::pair { areaStart + (areaLength - length) * share, length };
    };
    auto [y, height] = place(area.minY(), area.height(), visible.height(), contentHeight, visible.minY(),
        minimumContentOffset().y, maximumContentOffset().y);
    verticalIndicator_->setFrame(Rect(area.maxX() - kIndicatorThickness, y, kIndicatorThickness, height));
    verticalIndicator_->setHidden(!showsVerticalIndicator_ || contentHeight <= visible.height());
    auto [x, width] = place(area.minX(), area.width() - kIndicatorThickness, visible.width(), contentWidth,
        visible.minX(), minimumContentOffset().x, maximumContentOffset().x);
    horizontalIndicator_->setFrame(Rect(x, area.maxY() - kIndicatorThickness, width, kIndicatorThickness));
    horizontalIndicator_->setHidden(!showsHorizontalIndicator_ || contentWidth <= visible.width());
}

void ScrollView::layoutSubviews()
{
    placeIndicators();
}

void ScrollView::didAddSubview(View& subview)
{
    // The indicators stay above the content.
    if (&subview == verticalIndicator_.get() || &subview == horizontalIndicator_.get())
        return;
    if (horizontalIndicator_->superview() == this) {
        bringSubviewToFront(verticalIndicator_.get());
        bringSubviewToFront(horizontalIndicator_.get());
    }
}

} // namespace ui
