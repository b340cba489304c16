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

bool KeyEvent::isDefaultKey() const
{
    bool enter = key == Key::Return && !alt && !shift;
    bool save = key == Key::Character && character == U's' && control && !alt && !shift;
    return enter || save;
}

bool KeyEvent::isCancelKey() const
{
    bool escape = key == Key::Escape && hasNoModifiers();
    bool back = key == Key::Left && alt && !control && !shift;
    return escape || back;
}

KeyEvent KeyEvent::space()
{
    KeyEvent event;
    event.key = Key::Character;
    event.character = U' ';
    return event;
}

bool Responder::keyDown(const KeyEvent& event)
{
    if (event.isDefaultKey() && performDefaultAction())
        return true;
    if (event.isCancelKey() && performCancelAction())
        return true;
    if (event.key == Key::Backspace && !event.control && !event.alt && deleteBackwardInScreen())
        return true;
    Responder* next = nextKeyResponder();
    return next && next->keyDown(event);
}

bool Responder::typeText(const std::string& text)
{
    if (isFirstResponder()) {
        insertText(text);
        return true;
    }
    if (typeIntoScreen(text))
        return true;
    Responder* next = nextKeyResponder();
    return next && next->typeText(text);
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
    // The focus follows a text input that took the keys by itself (a click, a shortcut, a screen
    // that starts typing): the window's focus record says so.
    if (auto* view = dynamic_cast<View*>(this); view && isFirstResponder())
        window->keyboardFocus().textInputTookKeys(*view);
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
