#include "platform/ui/KeyInput.h"

#include <memory>

#include "platform/base/ValidText.h"
#include "platform/ui/KeyCommands.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/NavigationController.h"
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

    // The keys that choose a row of a list (Home and End choose a table's first or last).
    bool choosesRow(const KeyEvent& event)
    {
        return event.key == Key::Up || event.key == Key::Down || event.key == Key::Left || event.key == Key::Right
            || event.key == Key::Home || event.key == Key::End;
    }

    // The view of the front-most screen in `view`'s tree: the deepest view a controller owns,
    // front-most first (later subviews lie over earlier ones).
    View* frontScreenView(View& view)
    {
        if (!view.isShownForInput())
            return nullptr;
        const auto& subviews = view.subviews();
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
            if (View* screen = frontScreenView(**it))
                return screen;
        }
        return view.owningController() ? &view : nullptr;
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

    // The scope's list or picker that the arrows move while nothing that takes them is focused.
    View* primaryStepper(KeyboardFocus& focus)
    {
        for (View* stop : focus.chain()) {
            if (stop->takesArrowsUnfocused())
                return stop;
        }
        return nullptr;
    }

    bool stepUnfocused(KeyboardFocus& focus, const KeyEvent& event)
    {
        View* list = primaryStepper(focus);
        if (!list)
            return false;
        auto keep = list->sharedView();
        if (!list->handleOwnKey(event))
            return false;
        // The ring goes where the arrows act, so that Space and Enter act there too; with nothing
        // focused the list just remembers that its row was chosen.
        if (focus.focusedView() && focus.focusedView() != list)
            focus.focus(*list);
        else if (choosesRow(event))
            focus.setSteppedList(list);
        return true;
    }

    // Enter or Space that nothing took: the row the arrows chose opens.
    bool openSteppedRow(KeyboardFocus& focus)
    {
        View* list = focus.steppedList();
        if (!list)
            return false;
        auto keep = list->sharedView();
        return list->handleOwnKey(KeyEvent::space());
    }

    // The answer of the key scope (or, with no popup in front, of the window) to a key nothing
    // on its path took.
    bool answerUnclaimed(Window& window, const KeyEvent& event)
    {
        auto& focus = window.keyboardFocus();
        auto scope = focus.scope().sharedView();
        if (event.isCancelKey()) {
            // A sheet that is a navigation stack goes back (or away) on its bar; a plain popup
            // only by its own cancel.
            if (focus.isInPopup())
                return pressRole(*scope, KeyRole::Cancel)
                    || (frontScreenView(*scope) && NavigationController::goBackInKeyWindow());
            return NavigationController::goBackInKeyWindow();
        }
        if (event.isDefaultKey()) {
            if (event.key == Key::Return && event.hasNoModifiers() && openSteppedRow(focus))
                return true;
            return pressRole(*scope, KeyRole::Default);
        }
        if (isSteppingKey(event))
            return stepUnfocused(focus, event);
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

} // namespace

bool KeyInput::isLocked()
{
    Window* key = Screen::main().keyWindow();
    return key && key->windowLevel() >= kWindowLevelShield;
}

bool KeyInput::deliverKey(const KeyEvent& event)
{
    auto window = keyWindow();
    if (!window)
        return false;
    const bool locked = isLocked();
    // Escape first ends a paste that waits for another program's text.
    if (event.key == Key::Escape && event.hasNoModifiers() && Pasteboard::general().cancelRead())
        return true;
    auto& focus = window->keyboardFocus();
    focus.updateRing(); // an overlay's focus enters it before its first key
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

bool KeyInput::deliverText(const std::string& typed)
{
    // Text from an input method is valid text without control characters before anything keeps it.
    const std::string text = base::validText(typed, base::LineBreaks::Keep).text;
    auto window = keyWindow();
    if (!window || text.empty())
        return false;
    auto& focus = window->keyboardFocus();
    focus.updateRing();
    auto responder = firstResponderInScope(*window);
    if (text == " ") {
        // Space presses the focused control, else opens the row the arrows chose.
        View* focused = focus.focusedView();
        if (focused && !focused->isTextInput() && focused->keyDown(KeyEvent::space())) {
            focus.updateRing();
            return true;
        }
        if (!focused && !responder && openSteppedRow(focus))
            return true;
    }
    if (!responder)
        responder = startOf(*window, KeyEvent {});
    if (responder->typeText(text))
        return true;
    if (isLocked())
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
