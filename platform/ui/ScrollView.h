#pragma once

#include <memory>
#include <optional>

#include "platform/ui/Animator.h"
#include "platform/ui/View.h"

namespace ui {

class PanGestureRecognizer;
class ScrollView;

// What a scroll view tells its delegate. Every method has an empty default.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // The content offset changed, for any reason (a drag, deceleration, the wheel or code).
    virtual void scrollViewDidScroll(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView) { (void)scrollView; }
    // The finger lifted; `willDecelerate` says whether the content keeps moving on its own.
    virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate)
    {
        (void)scrollView;
        (void)willDecelerate;
    }
    // The movement that followed a drag has stopped.
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) { (void)scrollView; }
    // An animated setContentOffset or scrollRectToVisible has arrived.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) { (void)scrollView; }
};

enum class ScrollIndicatorStyle { Default, Black, White };

// A view whose content (its subviews, laid out in content coordinates) is larger than itself and
// is moved by dragging, by the wheel or from code. The content offset is the bounds origin: the
// content point shown at the top left corner. The content inset adds room around the content
// (an offset of -inset.top shows the content's top below a bar).
//
// Dragging follows the finger; beyond the ends the content moves at half speed when bouncing is
// on and stops at the end otherwise. On release it decelerates (or snaps to the nearest page when
// paging) and springs back inside the limits. The wheel moves the content within the limits.
// A scroll view clips its content to its bounds (setClipsToBounds(false) lets it run past them).
// Main thread only.
class ScrollView : public View {
public:
    explicit ScrollView(const Rect& frame = {});
    ~ScrollView() override;

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    // Sets the offset as given (limits are not applied). Animated, it moves there in 0.3 s and
    // then tells the delegate scrollViewDidEndScrollingAnimation.
    void setContentOffset(Point offset, bool animated = false);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets inset);

    // The content inset with the strips that bars lie over added (see View::insetsCoveredByBars),
    // along the vertical axis unless the view scrolls only sideways (a row of pages): the offsets,
    // the wheel and the keys go by it, so the content's ends scroll clear of a bar over the view.
    EdgeInsets adjustedContentInset() const;
    // The part of the bounds that no bar lies over, where scrollRectToVisible brings a rect.
    Rect unobscuredBounds() const;

    // Page Up and Page Down scroll a page (the height clear of bars less a line), Home and End to
    // the ends. Answers whether `key` is one of them and the content can move along it; a list as
    // tall as its content leaves the key to the scroll view around it.
    bool scrollByKey(Key key);

    // The offsets the content may rest at: from (-left, -top) of the adjusted inset to the far end
    // of the content.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

    // Moves an offset left beyond the limits (the content shrank) back inside them, at once.
    void keepContentOffsetWithinLimits();

    // Scrolls the least distance that shows `rect` (content coordinates) clear of the bars over the
    // view, within the limits; a scroll view around this one then shows it as well.
    void scrollRectToVisible(const Rect& rect, bool animated);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    // Let a drag move the content along an axis whose content fits (when bouncing).
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
    // Whether a drag that starts on a control inside cancels the control's touch (true) or lets
    // the control keep it.
    bool canCancelContentTouches() const;
    void setCanCancelContentTouches(bool cancels);

    // Indicators: thin bars along the right and bottom edges, shown while the content moves.
    bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows);
    bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows);
    ScrollIndicatorStyle indicatorStyle() const { return indicatorStyle_; }
    void setIndicatorStyle(ScrollIndicatorStyle style);
    // Shows the indicators for a moment.
    void flashScrollIndicators();

    bool isTracking() const { return tracking_; } // a finger is down on the content
    bool isDragging() const { return dragging_; } // and has moved it
    bool isDecelerating() const { return decelerating_; }

    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    ScrollViewDelegate* delegate() const { return delegate_.lock().get(); }
    PanGestureRecognizer& panGestureRecognizer();

    bool scrollWheel(double dx, double dy) override;

protected:
    void layoutSubviews() override;
    void didAddSubview(View& subview) override;
    // Called after every change of the content offset, before the delegate hears of it;
    // subclasses place their visible content here.
    virtual void contentOffsetDidChange() { }
    // Asked once a finger that came down at `start` (content coordinates) has moved far enough
    // to drag: false leaves the touch to another gesture (a row swiped sideways, a row being
    // reordered), and the content does not move with it.
    virtual bool shouldBeginDragging(Point start, Point translation)
    {
        (void)start;
        (void)translation;
        return true;
    }

private:
    class Indicator;
    class Pan;

    void handlePan();
    void beginDragging();
    void endDragging(Point velocity);
    void applyOffset(Point offset);
    void animateOffset(Point target, double duration, bool deceleration, Point velocity);
    void stopScrollAnimation();
    void finishMovement(bool wasDeceleration);
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    Point clampedOffset(Point offset) const;
    EdgeInsets barInsetsApplied() const;
    Point pageTarget(Point velocity) const;
    void showIndicators();
    void hideIndicatorsSoon();
    void placeIndicators();

    Size contentSize_;
    EdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool showsVerticalIndicator_ = true;
    bool showsHorizontalIndicator_ = true;
    ScrollIndicatorStyle indicatorStyle_ = ScrollIndicatorStyle::Default;

    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    Point dragStartOffset_;
    std::optional<Animator::AnimationId> scrollAnimation_;
    bool scrollAnimationIsDeceleration_ = false;
    int indicatorGeneration_ = 0; // a newer show cancels an older pending hide

    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::shared_ptr<Pan> pan_;
    std::shared_ptr<Indicator> verticalIndicator_;
    std::shared_ptr<Indicator> horizontalIndicator_;
};

} // namespace ui
