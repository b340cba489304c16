#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Date.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Touch.h"

namespace ui {

class GestureRecognizer;
class View;

// Possible → Began → Changed… → Ended (continuous gestures such as pans and long presses), or
// Possible → Recognized (discrete gestures such as taps and swipes; Recognized is Ended), or
// Possible → Failed, or Began/Changed → Cancelled. A recognizer returns to Possible when the touches
// that drove it are gone.
enum class GestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed, Recognized = Ended };

// Optional questions a recognizer asks; every answer has a default.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer);
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer& recognizer, const Touch& touch);
    // Whether both may recognize at once; false means the first to recognize fails the other.
    virtual bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        GestureRecognizer& recognizer, GestureRecognizer& other);
};

// Watches the touches on its view (and the view's descendants) and, when they form its gesture,
// calls its actions: for discrete gestures once, for continuous ones at begin, at every change
// and at the end. Subclasses read touches in the touches… hooks and move the state with setState;
// the event dispatcher does the rest (delegate questions, failure requirements, exclusivity,
// cancelling the view's touches when cancelsTouchesInView).
// Owned by its view (View::addGestureRecognizer); always made with std::make_shared. Main thread.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    void addTarget(Action action);
    // Calls target->method(recognizer) while the target lives.
    template <typename Target> void addTarget(std::weak_ptr<Target> target, void (Target::*method)(GestureRecognizer&))
    {
        addTarget([target, method](GestureRecognizer& recognizer) {
            if (auto locked = target.lock())
                ((*locked).*method)(recognizer);
        });
    }
    void removeAllTargets() { actions_.clear(); }

    GestureRecognizerState state() const { return state_; }
    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled); // disabling cancels a gesture in progress

    // When true (the default), the view's touches are cancelled once the gesture is recognized.
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }

    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    // This recognizer recognizes only after `other` has failed (a single tap waiting on a double tap).
    void requireGestureRecognizerToFail(std::shared_ptr<GestureRecognizer> other);

    // The centre of the current touches in `view`'s coordinates (nullptr: the window's).
    Point locationInView(const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }

    // ---- For the event dispatcher ----
    void attach(View* view) { view_ = view; }
    void receiveTouches(TouchPhase phase, const TouchSet& touches);
    // The time at which the recognizer wants deadlineReached() (a long press's minimum duration).
    std::optional<base::Date> deadline() const { return deadline_; }
    void fireDeadline(base::Date now);
    // Continues a recognition that was waiting for the recognizers it requires to fail.
    void resolvePending();
    bool isWaitingForFailures() const { return pendingState_.has_value(); }
    // Forces the Failed or Cancelled state (another recognizer won, or the recognizer was
    // disabled) without asking anyone.
    void failOrCancel();
    // Back to Possible, dropping touches (after the gesture is over).
    void resetIfFinished();
    bool isFinished() const;
    bool canPrevent(const GestureRecognizer& other) const;
    bool shouldReceiveTouch(const Touch& touch);
    bool requiresFailureOf(const GestureRecognizer& other) const;

protected:
    virtual void touchesBegan(const TouchSet& touches) { (void)touches; }
    virtual void touchesMoved(const TouchSet& touches) { (void)touches; }
    virtual void touchesEnded(const TouchSet& touches) { (void)touches; }
    virtual void touchesCancelled(const TouchSet& touches);
    virtual void deadlineReached(base::Date now) { (void)now; }
    // Clears the subclass's own tracking state when the recognizer returns to Possible.
    virtual void reset() { }

    // Moves to `state`. Going to Began or Recognized may wait for the required recognizers to
    // fail, or end in Failed when the delegate or the touched view refuses.
    void setState(GestureRecognizerState state);
    void setDeadline(std::optional<base::Date> deadline) { deadline_ = deadline; }
    const TouchSet& touches() const { return touches_; }

private:
    friend class EventDispatcher;

    void enterState(GestureRecognizerState state);
    bool shouldBegin();
    void sendActions();

    std::vector<Action> actions_;
    GestureRecognizerState state_ = GestureRecognizerState::Possible;
    std::optional<GestureRecognizerState> pendingState_;
    View* view_ = nullptr;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::vector<std::weak_ptr<GestureRecognizer>> requiredToFail_;
    TouchSet touches_;
    Point lastLocation_; // window coordinates, kept after the touches are gone
    std::optional<base::Date> deadline_;
};

// Recognizes taps: `numberOfTapsRequired` taps (each a touch that comes down and lifts without
// moving more than a few points), each within kMaximumTapInterval of the last. Discrete.
class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    static constexpr double kMaximumTapInterval = 0.35; // seconds between one tap's end and the next start
    static constexpr double kAllowableMovement = 10; // points

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps; }

protected:
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void deadlineReached(base::Date now) override;
    void reset() override;

private:
    int tapsRequired_ = 1;
    int tapsSeen_ = 0;
    Point start_;
};

// Recognizes a touch held still for `minimumPressDuration`; then Began, Changed while it moves,
// Ended when it lifts. Moving more than `allowableMovement` before that fails it. Continuous.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }

protected:
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void deadlineReached(base::Date now) override;
    void reset() override;

private:
    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    Point start_;
};

// Recognizes a drag: Began once the touch has moved kMinimumDistance, then Changed on each move,
// Ended when it lifts. Translation and velocity are in the coordinates of a given view. Continuous.
class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    static constexpr double kMinimumDistance = 10; // points before the pan begins

    // How far the touch has moved since the pan began (or since the last setTranslation).
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second, measured over the latest moves.
    Point velocityInView(const View* view) const;

protected:
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void reset() override;

private:
    struct Sample {
        Point location; // window coordinates
        base::Date time;
    };
    Point origin_; // window coordinates; translation is measured from here
    std::vector<Sample> samples_;
};

enum class SwipeDirection : unsigned { Right = 1, Left = 2, Up = 4, Down = 8 };
constexpr SwipeDirection operator|(SwipeDirection a, SwipeDirection b)
{
    return SwipeDirection(unsigned(a) | unsigned(b));
}

// Recognizes a quick stroke in one of the allowed directions: at least kMinimumDistance along
// the direction, mostly straight, within kMaximumDuration. Discrete.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    static constexpr double kMinimumDistance = 50; // points
    static constexpr double kMaximumDuration = 0.5; // seconds

    SwipeDirection direction() const { return direction_; }
    void setDirection(SwipeDirection direction) { direction_ = direction; }

protected:
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void deadlineReached(base::Date now) override;

private:
    bool check(Point location);
    SwipeDirection direction_ = SwipeDirection::Right;
    Point start_;
};

} // namespace ui
