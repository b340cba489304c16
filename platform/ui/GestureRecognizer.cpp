#include "platform/ui/GestureRecognizer.h"

#include <algorithm>

#include "platform/ui/EventDispatcher.h"
#include "platform/ui/View.h"

namespace ui {

bool GestureRecognizerDelegate::gestureRecognizerShouldBegin(GestureRecognizer&)
{
    return true;
}

bool GestureRecognizerDelegate::gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&)
{
    return true;
}

bool GestureRecognizerDelegate::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    GestureRecognizer&, GestureRecognizer&)
{
    return false;
}

GestureRecognizer::GestureRecognizer(Action action)
{
    if (action)
        actions_.push_back(std::move(action));
}

void GestureRecognizer::addTarget(Action action)
{
    if (action)
        actions_.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (!enabled)
        failOrCancel();
}

void GestureRecognizer::requireGestureRecognizerToFail(std::shared_ptr<GestureRecognizer> other)
{
    if (other && other.get() != this)
        requiredToFail_.push_back(other);
}

Point GestureRecognizer::locationInView(const View* view) const
{
    Point location = lastLocation_;
    if (!touches_.empty()) {
        Point sum;
        for (auto& touch : touches_)
            sum = sum + touch->locationInView(nullptr);
        location = sum * (1.0 / double(touches_.size()));
    }
    return view ? view->convertPointFromView(location, nullptr) : location;
}

void GestureRecognizer::receiveTouches(TouchPhase phase, const TouchSet& touches)
{
    if (!enabled_ || isFinished())
        return;
    auto self = shared_from_this(); // an action may remove the recognizer from its view
    if (phase == TouchPhase::Began)
        touches_.insert(touches_.end(), touches.begin(), touches.end());
    if (!touches.empty())
        lastLocation_ = locationInView(nullptr);
    switch (phase) {
    case TouchPhase::Began:
        touchesBegan(touches);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        touchesMoved(touches);
        break;
    case TouchPhase::Ended:
        touchesEnded(touches);
        break;
    case TouchPhase::Cancelled:
        touchesCancelled(touches);
        break;
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        lastLocation_ = locationInView(nullptr);
        std::erase_if(touches_,
            [&](const auto& touch) { return std::find(touches.begin(), touches.end(), touch) != touches.end(); });
    }
}

void GestureRecognizer::touchesCancelled(const TouchSet&)
{
    if (state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed)
        setState(GestureRecognizerState::Cancelled);
    else
        setState(GestureRecognizerState::Failed);
}

void GestureRecognizer::fireDeadline(base::Date now)
{
    if (!deadline_ || now < *deadline_)
        return;
    auto self = shared_from_this();
    deadline_.reset();
    deadlineReached(now);
}

bool GestureRecognizer::shouldBegin()
{
    if (auto delegate = delegate_.lock(); delegate && !delegate->gestureRecognizerShouldBegin(*this))
        return false;
    // The view under the touches may keep the gesture from starting (a control keeps its taps).
    for (auto& touch : touches_) {
        View* touched = touch->view();
        if (touched && touched != view_ && !touched->gestureRecognizerShouldBegin(*this))
            return false;
    }
    return true;
}

void GestureRecognizer::setState(GestureRecognizerState state)
{
    bool starting = state_ == GestureRecognizerState::Possible
        && (state == GestureRecognizerState::Began || state == GestureRecognizerState::Recognized);
    if (!starting) {
        enterState(state);
        return;
    }
    if (!shouldBegin()) {
        enterState(GestureRecognizerState::Failed);
        return;
    }
    for (auto& weak : requiredToFail_) {
        auto other = weak.lock();
        if (!other || !other->view() || !other->isEnabled())
            continue;
        if (other->state() == GestureRecognizerState::Failed)
            continue;
        if (other->state() == GestureRecognizerState::Possible) {
            pendingState_ = state; // wait until it fails
            return;
        }
        enterState(GestureRecognizerState::Failed); // it won
        return;
    }
    enterState(state);
}

void GestureRecognizer::resolvePending()
{
    if (!pendingState_)
        return;
    auto state = *pendingState_;
    pendingState_.reset();
    setState(state);
}

void GestureRecognizer::enterState(GestureRecognizerState state)
{
    auto self = shared_from_this();
    auto previous = state_;
    state_ = state;
    pendingState_.reset();
    switch (state) {
    case GestureRecognizerState::Began:
        EventDispatcher::gestureDidRecognize(*this);
        sendActions();
        break;
    case GestureRecognizerState::Ended:
        if (previous == GestureRecognizerState::Possible)
            EventDispatcher::gestureDidRecognize(*this);
        sendActions();
        break;
    case GestureRecognizerState::Changed:
    case GestureRecognizerState::Cancelled:
        sendActions();
        break;
    case GestureRecognizerState::Failed:
        deadline_.reset();
        EventDispatcher::gestureDidFail(*this);
        break;
    case GestureRecognizerState::Possible:
        break;
    }
}

void GestureRecognizer::sendActions()
{
    auto actions = actions_; // an action may add or remove targets
    for (auto& action : actions)
        action(*this);
}

void GestureRecognizer::failOrCancel()
{
    if (state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed) {
        enterState(GestureRecognizerState::Cancelled);
        return;
    }
    if (state_ == GestureRecognizerState::Possible)
        enterState(GestureRecognizerState::Failed);
}

bool GestureRecognizer::isFinished() const
{
    return state_ == GestureRecognizerState::Ended || state_ == GestureRecognizerState::Cancelled
        || state_ == GestureRecognizerState::Failed;
}

void GestureRecognizer::resetIfFinished()
{
    bool idle = state_ == GestureRecognizerState::Possible && touches_.empty() && !deadline_ && !pendingState_;
    if (!isFinished() && !idle)
        return;
    state_ = GestureRecognizerState::Possible;
    pendingState_.reset();
    deadline_.reset();
    touches_.clear();
    reset();
}

bool GestureRecognizer::shouldReceiveTouch(const Touch& touch)
{
    auto delegate = delegate_.lock();
    return !delegate || delegate->gestureRecognizerShouldReceiveTouch(*this, touch);
}

bool GestureRecognizer::requiresFailureOf(const GestureRecognizer& other) const
{
    return std::any_of(
        requiredToFail_.begin(), requiredToFail_.end(), [&](const auto& weak) { return weak.lock().get() == &other; });
}

bool GestureRecognizer::canPrevent(const GestureRecognizer& other) const
{
    auto& self = const_cast<GestureRecognizer&>(*this);
    auto& them = const_cast<GestureRecognizer&>(other);
    if (auto delegate = delegate_.lock();
        delegate && delegate->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(self, them))
        return false;
    if (auto delegate = other.delegate_.lock();
        delegate && delegate->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(them, self))
        return false;
    return true;
}

} // namespace ui
