#include "platform/ui/KeyInput.h"

#include <memory>

#include "platform/base/ValidText.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/KeyCommands.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

    bool isSteppingKey(const KeyEvent& event)
    {
        if (event.control || event.alt)
            return false;
        switch (event.key) {
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
        case Key::PageUp:
        case Key::PageDown:
        case Key::Home:
        case Key::End:
            return true;
        default:
            return false;
        }
    }

    // The view of the front-most screen in `view`'s tree: the deepest view a controller owns that
    // is in sight, front-most first (later subviews lie over earlier ones). A controller's view
    // parked out of sight (empty, or beyond the window's edges) is no screen of the user's.
    View* frontScreenView(View& view)
    {
        if (!view.isShownForInput())
            return nullptr;
        const auto& subviews = view.subviews();
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
            if (View* screen = frontScreenView(**it))
                return screen;
        }
        return view.owningController() && view.isShownOnScreen() ? &view : nullptr;
    }

    // The first responder of `window` while it lies in the key scope.
    std::shared_ptr<Responder> firstResponderInScope(Window& window)
    {
        auto* view = window.firstResponderView();
        if (!view || !view->isDescendantOfView(&window.keyboardFocus().scope()))
            return nullptr;
        return view->shared_from_this();
    }

    // Where a key starts: the focused view, else the first responder, else the front screen.
    std::shared_ptr<Responder> startOf(Window& window, const KeyEvent& event)
    {
        auto& focus = window.keyboardFocus();
        View* focused = focus.focusedView();
        // A control the pointer focused is not pressed again by Enter: the key is the screen's.
        if (focused && event.isDefaultKey() && !focus.isRingShown() && !focused->isTextInput())
            focused = nullptr;
        if (focused)
            return focused->shared_from_this();
        if (auto responder = firstResponderInScope(window))
            return responder;
        View& scope = focus.scope();
        View* screen = frontScreenView(scope);
        return (screen ? screen : &scope)->shared_from_this();
    }

    // The control of `role` in `view`'s tree, front-most first, pressed.
    bool pressRole(View& view, KeyRole role)
    {
        if (!view.isShownForInput())
            return false;
        const auto& subviews = view.subviews();
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
            if (pressRole(**it, role))
                return true;
        }
        return view.pressForKeyRole(role);
    }

    // An arrow, Page Up or Down, Home or End that nothing on the key's path took: the focus moves
    // into the scope's list or picker (the first in the chain that takes stray arrows), with its
    // ring, and the key acts there. A text input that has the keys keeps them, and a list that has
    // the focus already took what it takes.
    bool moveIntoList(KeyboardFocus& focus, const KeyEvent& event)
    {
        View* focused = focus.focusedView();
        if (focused && (focused->isTextInput() || focused->takesStrayArrows()))
            return false;
        for (View* stop : focus.chain()) {
            if (!stop->takesStrayArrows())
                continue;
            auto keep = stop->sharedView();
            if (!focus.focus(*stop, KeyboardFocus::Cause::Keyboard))
                return false;
            (void)stop->handleOwnKey(event);
            return true;
        }
        return false;
    }

    // The answer of the key scope (or, with no popup in front, of the window) to a key nothing
    // on its path took. Escape that nothing took closes a popup by its cancel control; going back
    // is the navigation controllers' own answer on the path (performCancelAction).
    bool answerUnclaimed(Window& window, const KeyEvent& event)
    {
        auto& focus = window.keyboardFocus();
        auto scope = focus.scope().sharedView();
        if (event.isCancelKey())
            return focus.isInPopup() && pressRole(*scope, KeyRole::Cancel);
        if (event.isDefaultKey())
            return pressRole(*scope, KeyRole::Default);
        if (isSteppingKey(event))
            return moveIntoList(focus, event);
        return false;
    }

    // The shortcuts of the key window, else of the windows below it.
    bool performShortcut(Window& window, const KeyEvent& event, bool locked)
    {
        bool inPopup = window.keyboardFocus().isInPopup();
        if (window.keyCommands().commandFor(event))
            return window.keyCommands().perform(event, inPopup, locked);
        auto windows = Screen::main().windows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            if ((*it)->keyCommands().commandFor(event))
                return (*it)->keyCommands().perform(event, inPopup, locked);
        }
        return false;
    }

    std::shared_ptr<Window> keyWindow()
    {
        Window* key = Screen::main().keyWindow();
        return key ? std::static_pointer_cast<Window>(key->sharedView()) : nullptr;
    }

    bool deliverKeyNow(const KeyEvent& event)
    {
        auto window = keyWindow();
        if (!window)
            return false;
        const bool locked = KeyInput::isLocked();
        auto& focus = window->keyboardFocus();
        focus.keyWillArrive(); // an overlay's focus enters it before its first key
        if (event.key == Key::Tab && !event.control && !event.alt)
            return focus.moveFocus(event.shift);
        auto start = startOf(*window, event);
        bool taken = start->keyDown(event);
        // Backspace nobody took deletes in the first responder.
        if (!taken && event.key == Key::Backspace && !event.control && !event.alt && start->isFirstResponder()) {
            start->deleteBackward();
            taken = true;
        }
        if (!taken && !locked)
            taken = answerUnclaimed(*window, event);
        if (!taken)
            taken = performShortcut(*window, event, locked);
        focus.updateRing();
        return taken;
    }

    bool deliverTextNow(const std::string& text)
    {
        auto window = keyWindow();
        if (!window)
            return false;
        auto& focus = window->keyboardFocus();
        focus.keyWillArrive();
        auto responder = firstResponderInScope(*window);
        if (text == " ") {
            // Space presses the focused control.
            View* focused = focus.focusedView();
            if (focused && !focused->isTextInput() && focused->keyDown(KeyEvent::space())) {
                focus.updateRing();
                return true;
            }
        }
        if (!responder)
            responder = startOf(*window, KeyEvent {});
        if (responder->typeText(text))
            return true;
        if (KeyInput::isLocked())
            return false;
        // Typing that nothing took searches: the scope's search field takes the keyboard.
        for (View* stop : focus.chain()) {
            if (stop->takesStrayTyping() && focus.focus(*stop)) {
                stop->insertText(text);
                return true;
            }
        }
        return false;
    }

} // namespace

bool KeyInput::isLocked()
{
    Window* key = Screen::main().keyWindow();
    return key && key->windowLevel() >= kWindowLevelShield;
}

bool KeyInput::deliverKey(const KeyEvent& event)
{
    // Escape first ends a paste that waits for another program's text, even while views move.
    if (event.key == Key::Escape && event.hasNoModifiers() && Pasteboard::general().cancelRead())
        return true;
    if (HeldInput::holdIfNeeded(HeldInput::Kind::Key, [event] { (void)deliverKeyNow(event); }))
        return true;
    return deliverKeyNow(event);
}

bool KeyInput::deliverText(const std::string& typed)
{
    // Text from an input method is valid text without control characters before anything keeps it.
    const std::string text = base::validText(typed, base::LineBreaks::Keep).text;
    if (text.empty())
        return false;
    if (HeldInput::holdIfNeeded(HeldInput::Kind::Key, [text] { (void)deliverTextNow(text); }))
        return true;
    return deliverTextNow(text);
}

void KeyInput::pointerPressed(Point screenPoint)
{
    Window* window = Screen::main().windowAtPoint(screenPoint);
    if (!window)
        return;
    Rect frame = window->frame();
    Point point { screenPoint.x - frame.x() + window->bounds().x(), screenPoint.y - frame.y() + window->bounds().y() };
    window->keyboardFocus().pointerPressed(point);
}

} // namespace ui
