#pragma once

#include <memory>
#include <vector>

#include "platform/base/Date.h"
#include "platform/ui/Geometry.h"

namespace ui {

class GestureRecognizer;
class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger (or the mouse button) on the screen, from the moment it comes down until it lifts or
// is cancelled. The same Touch object is passed to every handler during that time, with its phase
// and location updated. Its view is the one hit when the touch began, even when the finger later
// moves outside it. Locations are kept in window coordinates and converted on request.
// Made and updated by the event dispatcher; main thread only.
class Touch {
public:
    Touch(int identifier, Window& window, std::shared_ptr<View> view, Point locationInWindow, base::Date timestamp,
        int tapCount);

    int identifier() const { return identifier_; } // the host's finger number; 0 for the mouse
    TouchPhase phase() const { return phase_; }
    // How many taps in quick succession at about the same place this touch is (1, 2, ...).
    int tapCount() const { return tapCount_; }
    base::Date timestamp() const { return timestamp_; } // of the latest change

    // The view hit when the touch began (none when it has since been destroyed).
    View* view() const;
    Window* window() const;

    // Where the touch is, in the coordinates of `view` (nullptr: the window's). The view must be in
    // the same window.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;

    // The recognizers that receive this touch, fixed when it began.
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // For the dispatcher.
    void update(TouchPhase phase, Point locationInWindow, base::Date timestamp);
    void setGestureRecognizers(std::vector<std::shared_ptr<GestureRecognizer>> recognizers)
    {
        recognizers_ = std::move(recognizers);
    }
    bool isDeliveredToView() const { return deliveredToView_; }
    void setDeliveredToView(bool delivered) { deliveredToView_ = delivered; }

private:
    const int identifier_;
    std::weak_ptr<View> window_;
    std::weak_ptr<View> view_;
    TouchPhase phase_ = TouchPhase::Began;
    Point location_;
    Point previousLocation_;
    base::Date timestamp_;
    int tapCount_ = 1;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    bool deliveredToView_ = true; // false once a recognizer has taken the touch from the view
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

} // namespace ui
