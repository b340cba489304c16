#include "platform/ui/EventDispatcher.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/base/Clock.h"
#include "platform/base/NoDestructor.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

    constexpr double kMultiTapInterval = EventDispatcher::kMultiTapInterval;
    constexpr double kMultiTapDistance = EventDispatcher::kMultiTapDistance;

    struct DispatchState {
        std::map<int, std::shared_ptr<Touch>> touches; // by finger
        // Recognizers taking part in the current touches, or still waiting (a double tap
        // between its taps, a single tap waiting for it to fail).
        std::vector<std::shared_ptr<GestureRecognizer>> active;
        base::Date lastTapTime;
        Point lastTapLocation; // screen coordinates
        int lastTapCount = 0;
        std::weak_ptr<View> lastTapView; // the view the last click ended on
        bool clicked = false; // whether a click has ended since the last reset
        std::optional<Point> wheelLocation; // window coordinates, while a wheel event is delivered
    };

    // Never destroyed, like the animator's state: windows may outlive static destruction order.
    DispatchState& dispatchState()
    {
        static base::NoDestructor<DispatchState> instance;
        return *instance;
    }

    Point windowPoint(const Window& window, Point screenPoint)
    {
        Rect frame = window.frame();
        return { screenPoint.x - frame.x() + window.bounds().x(), screenPoint.y - frame.y() + window.bounds().y() };
    }

    bool isActive(const GestureRecognizer* recognizer)
    {
        auto& active = dispatchState().active;
        return std::any_of(active.begin(), active.end(), [&](const auto& r) { return r.get() == recognizer; });
    }

    // The recognizers of the hit view and its ancestors, innermost first, that want the touch.
    std::vector<std::shared_ptr<GestureRecognizer>> recognizersFor(View* hit)
    {
        std::vector<std::shared_ptr<GestureRecognizer>> result;
        for (View* view = hit; view; view = view->superview()) {
            for (auto& recognizer : view->gestureRecognizers()) {
                if (!recognizer->isEnabled())
                    continue;
                result.push_back(recognizer);
            }
        }
        return result;
    }

    // Drops recognizers that are done, once no finger is down any more.
    void settleRecognizers()
    {
        DispatchState& s = dispatchState();
        if (!s.touches.empty())
            return;
        auto active = s.active;
        for (auto& recognizer : active)
            recognizer->resetIfFinished();
        std::erase_if(s.active, [](const auto& recognizer) {
            return recognizer->state() == GestureRecognizerState::Possible && !recognizer->deadline()
                && !recognizer->isWaitingForFailures();
        });
    }

    void deliverToView(TouchPhase phase, const std::shared_ptr<Touch>& touch)
    {
        if (!touch->isDeliveredToView())
            return;
        auto view = touch->view() ? touch->view()->sharedView() : nullptr;
        if (!view)
            return;
        TouchSet set { touch };
        switch (phase) {
        case TouchPhase::Began:
            view->touchesBegan(set);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            view->touchesMoved(set);
            break;
        case TouchPhase::Ended:
            view->touchesEnded(set);
            break;
        case TouchPhase::Cancelled:
            view->touchesCancelled(set);
            break;
        }
    }

    void deliverToRecognizers(TouchPhase phase, const std::shared_ptr<Touch>& touch)
    {
        auto recognizers = touch->gestureRecognizers();
        for (auto& recognizer : recognizers) {
            if (recognizer->view())
                recognizer->receiveTouches(phase, { touch });
        }
    }

    int tapCountFor(Point screenPoint, base::Date now)
    {
        DispatchState& s = dispatchState();
        bool continues = s.lastTapCount > 0 && now.timeIntervalSinceDate(s.lastTapTime) <= kMultiTapInterval
            && std::hypot(screenPoint.x - s.lastTapLocation.x, screenPoint.y - s.lastTapLocation.y)
                <= kMultiTapDistance;
        return continues ? s.lastTapCount + 1 : 1;
    }

    void began(Point point, int finger)
    {
        DispatchState& s = dispatchState();
        if (s.touches.contains(finger))
            return; // the host repeated a press; the first one stands
        Window* window = Screen::main().windowAtPoint(point);
        if (!window)
            return;
        Point local = windowPoint(*window, point);
        View* hit = window->hitTest(local);
        if (!hit)
            return;
        base::Date now = base::Clock::now();
        auto touch = std::make_shared<Touch>(finger, *window, hit->sharedView(), local, now, tapCountFor(point, now));
        s.lastTapLocation = point;

        auto candidates = recognizersFor(hit);
        // A new series of touches elsewhere ends what older recognizers were waiting for.
        if (s.touches.empty()) {
            auto waiting = s.active;
            for (auto& recognizer : waiting) {
                if (std::find(candidates.begin(), candidates.end(), recognizer) == candidates.end())
                    recognizer->failOrCancel();
            }
            for (auto& recognizer : waiting)
                recognizer->resetIfFinished();
            std::erase_if(s.active, [&](const auto& recognizer) {
                return std::find(candidates.begin(), candidates.end(), recognizer) == candidates.end();
            });
        }
        std::vector<std::shared_ptr<GestureRecognizer>> receiving;
        for (auto& recognizer : candidates) {
            // One that finished outside any touch sequence (disabled meanwhile) starts afresh.
            if (recognizer->isFinished() && !isActive(recognizer.get()))
                recognizer->resetIfFinished();
            if (recognizer->isFinished())
                continue;
            if (!recognizer->shouldReceiveTouch(*touch))
                continue;
            receiving.push_back(recognizer);
            if (!isActive(recognizer.get()))
                s.active.push_back(recognizer);
        }
        touch->setGestureRecognizers(receiving);
        s.touches[finger] = touch;

        deliverToRecognizers(TouchPhase::Began, touch);
        deliverToView(TouchPhase::Began, touch);
    }

    void continued(TouchPhase phase, Point point, int finger)
    {
        DispatchState& s = dispatchState();
        auto found = s.touches.find(finger);
        if (found == s.touches.end())
            return;
        auto touch = found->second;
        Window* window = touch->window();
        Point local = window ? windowPoint(*window, point) : point;
        base::Date now = base::Clock::now();
        if (phase == TouchPhase::Moved && local == touch->locationInView(nullptr))
            phase = TouchPhase::Stationary;
        touch->update(phase, local, now);
        bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
        if (ending)
            s.touches.erase(finger);

        deliverToRecognizers(phase, touch);
        deliverToView(phase, touch);

        if (phase == TouchPhase::Ended) {
            s.lastTapTime = now;
            s.lastTapCount = touch->tapCount();
            s.lastTapView = touch->view() ? touch->view()->sharedView() : nullptr;
            s.clicked = true;
        }
        if (ending)
            settleRecognizers();
    }

} // namespace

void EventDispatcher::touch(TouchPhase phase, Point point, int finger)
{
    if (phase == TouchPhase::Began)
        began(point, finger);
    else
        continued(phase, point, finger);
}

void EventDispatcher::cancelAllTouches()
{
    auto touches = dispatchState().touches;
    for (auto& [finger, touch] : touches) {
        Point location = touch->locationInView(nullptr);
        Window* window = touch->window();
        if (window)
            location = { location.x + window->frame().x() - window->bounds().x(),
                location.y + window->frame().y() - window->bounds().y() };
        continued(TouchPhase::Cancelled, location, finger);
    }
}

bool EventDispatcher::isTouching()
{
    return !dispatchState().touches.empty();
}

bool EventDispatcher::scrollWheel(Point point, double dx, double dy)
{
    Window* window = Screen::main().windowAtPoint(point);
    if (!window)
        return false;
    View* hit = window->hitTest(windowPoint(*window, point));
    if (!hit)
        return false;
    auto keep = hit->sharedView();
    dispatchState().wheelLocation = windowPoint(*window, point);
    const bool handled = hit->scrollWheel(dx, dy);
    dispatchState().wheelLocation.reset();
    return handled;
}

bool EventDispatcher::lastClickedViewHasGone()
{
    const DispatchState& s = dispatchState();
    if (!s.clicked)
        return false;
    auto view = s.lastTapView.lock();
    return !view || !view->window();
}

std::optional<Point> EventDispatcher::wheelLocationInWindow()
{
    return dispatchState().wheelLocation;
}

std::optional<base::Date> EventDispatcher::nextDeadline()
{
    std::optional<base::Date> earliest;
    for (auto& recognizer : dispatchState().active) {
        if (auto deadline = recognizer->deadline(); deadline && (!earliest || *deadline < *earliest))
            earliest = deadline;
    }
    return earliest;
}

void EventDispatcher::fireDeadlines(base::Date now)
{
    auto active = dispatchState().active;
    for (auto& recognizer : active)
        recognizer->fireDeadline(now);
    settleRecognizers();
}

void EventDispatcher::gestureDidRecognize(GestureRecognizer& winner)
{
    DispatchState& s = dispatchState();
    auto active = s.active;
    for (auto& other : active) {
        if (other.get() == &winner)
            continue;
        bool dependsOnWinner = other->requiresFailureOf(winner);
        if (other->state() != GestureRecognizerState::Possible)
            continue;
        if (dependsOnWinner || (winner.canPrevent(*other) && other->canPrevent(winner)))
            other->failOrCancel();
    }
    if (!winner.cancelsTouchesInView())
        return;
    for (auto& [finger, touch] : s.touches) {
        auto& receivers = touch->gestureRecognizers();
        bool mine = std::any_of(receivers.begin(), receivers.end(), [&](const auto& r) { return r.get() == &winner; });
        if (!mine || !touch->isDeliveredToView())
            continue;
        // The recognizer takes the touch: the view hears that it was cancelled and nothing more.
        auto view = touch->view() ? touch->view()->sharedView() : nullptr;
        touch->setDeliveredToView(false);
        if (view)
            view->touchesCancelled({ touch });
    }
    // A touch that has just lifted is no longer listed but may still be on its way to the view.
    for (auto& touch : winner.touches_) {
        if (!touch->isDeliveredToView() || s.touches.contains(touch->identifier()))
            continue;
        auto view = touch->view() ? touch->view()->sharedView() : nullptr;
        touch->setDeliveredToView(false);
        if (view)
            view->touchesCancelled({ touch });
    }
}

void EventDispatcher::gestureDidFail(GestureRecognizer& failed)
{
    auto active = dispatchState().active;
    for (auto& other : active) {
        if (!other->isWaitingForFailures())
            continue;
        if (other->requiresFailureOf(failed))
            other->resolvePending();
    }
}

void EventDispatcher::reset()
{
    DispatchState& s = dispatchState();
    s.touches.clear();
    s.active.clear();
    s.lastTapCount = 0;
    s.lastTapView.reset();
    s.clicked = false;
}

} // namespace ui
