// The tap, long-press, pan and swipe recognizers declared in GestureRecognizer.h.

#include <cmath>

#include "platform/base/Clock.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

    double distance(Point a, Point b)
    {
        return std::hypot(a.x - b.x, a.y - b.y);
    }

    Point firstLocation(const TouchSet& touches)
    {
        return touches.empty() ? Point {} : touches.front()->locationInView(nullptr);
    }

    constexpr double kVelocityWindow = 0.1; // seconds of samples a pan's velocity is measured over

} // namespace

// ---- Tap ----

void TapGestureRecognizer::touchesBegan(const TouchSet& touches)
{
    setDeadline(std::nullopt);
    Point location = firstLocation(touches);
    if (tapsSeen_ == 0)
        start_ = location;
    else if (distance(location, start_) > kAllowableMovement)
        setState(GestureRecognizerState::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches)
{
    if (distance(firstLocation(touches), start_) > kAllowableMovement)
        setState(GestureRecognizerState::Failed);
}

void TapGestureRecognizer::touchesEnded(const TouchSet&)
{
    if (++tapsSeen_ >= tapsRequired_) {
        setState(GestureRecognizerState::Recognized);
        return;
    }
    setDeadline(base::Clock::now().dateByAddingTimeInterval(kMaximumTapInterval));
}

void TapGestureRecognizer::deadlineReached(base::Date)
{
    if (state() == GestureRecognizerState::Possible)
        setState(GestureRecognizerState::Failed);
}

void TapGestureRecognizer::reset()
{
    tapsSeen_ = 0;
}

// ---- Long press ----

void LongPressGestureRecognizer::touchesBegan(const TouchSet& touches)
{
    start_ = firstLocation(touches);
    setDeadline(base::Clock::now().dateByAddingTimeInterval(minimumPressDuration_));
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet& touches)
{
    if (state() == GestureRecognizerState::Possible) {
        if (distance(firstLocation(touches), start_) > allowableMovement_)
            setState(GestureRecognizerState::Failed);
        return;
    }
    setState(GestureRecognizerState::Changed);
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&)
{
    setDeadline(std::nullopt);
    if (state() == GestureRecognizerState::Possible)
        setState(GestureRecognizerState::Failed);
    else
        setState(GestureRecognizerState::Ended);
}

void LongPressGestureRecognizer::deadlineReached(base::Date)
{
    if (state() == GestureRecognizerState::Possible)
        setState(GestureRecognizerState::Began);
}

void LongPressGestureRecognizer::reset()
{
    start_ = {};
}

// ---- Pan ----

Point PanGestureRecognizer::translationInView(const View* view) const
{
    Point current = locationInView(nullptr);
    if (!view)
        return current - origin_;
    return view->convertPointFromView(current, nullptr) - view->convertPointFromView(origin_, nullptr);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view)
{
    Point current = locationInView(nullptr);
    if (!view) {
        origin_ = current - translation;
        return;
    }
    Point originInView = view->convertPointFromView(current, nullptr) - translation;
    origin_ = view->convertPoint(originInView, nullptr);
}

Point PanGestureRecognizer::velocityInView(const View* view) const
{
    if (samples_.size() < 2)
        return {};
    const Sample& last = samples_.back();
    const Sample* first = &samples_.front();
    for (const auto& sample : samples_) {
        if (last.time.timeIntervalSinceDate(sample.time) <= kVelocityWindow + 1e-9) {
            first = &sample;
            break;
        }
    }
    if (first == &last)
        first = &samples_[samples_.size() - 2];
    double seconds = last.time.timeIntervalSinceDate(first->time);
    if (seconds <= 0)
        return {};
    Point from = first->location, to = last.location;
    if (view) {
        from = view->convertPointFromView(from, nullptr);
        to = view->convertPointFromView(to, nullptr);
    }
    return (to - from) * (1 / seconds);
}

void PanGestureRecognizer::touchesBegan(const TouchSet&)
{
    if (state() != GestureRecognizerState::Possible)
        return;
    origin_ = locationInView(nullptr);
    samples_ = { { origin_, base::Clock::now() } };
}

void PanGestureRecognizer::touchesMoved(const TouchSet&)
{
    Point current = locationInView(nullptr);
    samples_.push_back({ current, base::Clock::now() });
    if (samples_.size() > 32)
        samples_.erase(samples_.begin());
    if (state() == GestureRecognizerState::Possible) {
        if (distance(current, origin_) >= kMinimumDistance)
            setState(GestureRecognizerState::Began);
        return;
    }
    setState(GestureRecognizerState::Changed);
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches)
{
    if (touches.size() < numberOfTouches())
        return; // other fingers are still down
    if (state() == GestureRecognizerState::Possible)
        setState(GestureRecognizerState::Failed);
    else
        setState(GestureRecognizerState::Ended);
}

void PanGestureRecognizer::reset()
{
    origin_ = {};
    samples_.clear();
}

// ---- Swipe ----

void SwipeGestureRecognizer::touchesBegan(const TouchSet& touches)
{
    start_ = firstLocation(touches);
    setDeadline(base::Clock::now().dateByAddingTimeInterval(kMaximumDuration));
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet& touches)
{
    if (check(firstLocation(touches))) {
        setDeadline(std::nullopt);
        setState(GestureRecognizerState::Recognized);
    }
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet& touches)
{
    setDeadline(std::nullopt);
    if (state() != GestureRecognizerState::Possible)
        return;
    setState(check(firstLocation(touches)) ? GestureRecognizerState::Recognized : GestureRecognizerState::Failed);
}

void SwipeGestureRecognizer::deadlineReached(base::Date)
{
    if (state() == GestureRecognizerState::Possible)
        setState(GestureRecognizerState::Failed);
}

// A stroke counts when it has gone far enough along an allowed direction and strayed sideways
// by at most half as much.
bool SwipeGestureRecognizer::check(Point location)
{
    double dx = location.x - start_.x;
    double dy = location.y - start_.y;
    struct Candidate {
        SwipeDirection direction;
        double along, across;
    };
    const Candidate candidates[] = {
        { SwipeDirection::Right, dx, dy },
        { SwipeDirection::Left, -dx, dy },
        { SwipeDirection::Down, dy, dx },
        { SwipeDirection::Up, -dy, dx },
    };
    for (const auto& candidate : candidates) {
        if ((unsigned(direction_) & unsigned(candidate.direction)) == 0)
            continue;
        if (candidate.along >= kMinimumDistance && std::abs(candidate.across) <= candidate.along / 2)
            return true;
    }
    return false;
}

} // namespace ui
