#include "platform/ui/Responder.h"

#include "platform/ui/Window.h"

namespace ui {

void Responder::touchesBegan(const TouchSet& touches)
{
    if (Responder* next = nextResponder())
        next->touchesBegan(touches);
}

void Responder::touchesMoved(const TouchSet& touches)
{
    if (Responder* next = nextResponder())
        next->touchesMoved(touches);
}

void Responder::touchesEnded(const TouchSet& touches)
{
    if (Responder* next = nextResponder())
        next->touchesEnded(touches);
}

void Responder::touchesCancelled(const TouchSet& touches)
{
    if (Responder* next = nextResponder())
        next->touchesCancelled(touches);
}

bool Responder::keyDown(const KeyEvent& event)
{
    Responder* next = nextResponder();
    return next && next->keyDown(event);
}

bool Responder::scrollWheel(double dx, double dy)
{
    Responder* next = nextResponder();
    return next && next->scrollWheel(dx, dy);
}

bool Responder::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    Window* window = responderWindow();
    if (!window)
        return false;
    if (auto current = window->firstResponder_.lock()) {
        if (!current->resignFirstResponder())
            return false;
    }
    window->firstResponder_ = weak_from_this();
    didBecomeFirstResponder();
    return true;
}

bool Responder::resignFirstResponder()
{
    Window* window = responderWindow();
    if (!window || window->firstResponder_.lock().get() != this)
        return true;
    if (!canResignFirstResponder())
        return false;
    auto self = shared_from_this(); // the hook may drop the last outside reference
    window->firstResponder_.reset();
    didResignFirstResponder();
    return true;
}

bool Responder::isFirstResponder() const
{
    Window* window = responderWindow();
    return window && window->firstResponder_.lock().get() == this;
}

} // namespace ui
