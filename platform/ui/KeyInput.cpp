#include "platform/ui/KeyInput.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/ValidText.h"
#include "platform/ui/HeldInput.h"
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

    // The column (focus group) `view` lies in: a split view's side menu or its pane; nothing
    // where the window has no columns.
    const View* paneOf(const View& view)
    {
        for (const View* at = &view; at; at = at->superview()) {
            if (at->isFocusGroup())
                return at;
        }
        return nullptr;
    }

    // An arrow, Page Up or Down, Home or End that nothing on the key's path took: the focus moves
    // into the scope's list or picker (the first in the chain that takes stray arrows), with its
    // ring, and the key acts there. A text input that has the keys keeps them, and a list that has
    // the focus already took what it takes. The arrows stay in the pane that holds the ring: a
    // button of the content never moves the side menu's rows.
    bool moveIntoList(KeyboardFocus& focus, const KeyEvent& event)
    {
        View* focused = focus.focusedView();
        if (focused && (focused->isTextInput() || focused->takesStrayArrows()))
            return false;
        const View* pane = focused ? paneOf(*focused) : nullptr;
        for (View* stop : focus.chain()) {
            if (!stop->takesStrayArrows() || (focused && paneOf(*stop) != pane))
                continue;
            auto keep = stop->sharedView();
            if (!focus.focus(*stop, KeyboardFocus::Cause::Keyboard))
                return false;
            // Up or Down that brought the ring onto the list's row (its chosen or first: see
            // View::keysDidArrive) has done its part; the other keys act there.
            bool arrived = (event.key == Key::Up || event.key == Key::Down) && stop->keyRowView();
            if (!arrived)
                (void)stop->handleOwnKey(event);
            return true;
        }
        return false;
    }

    // Tab (or Shift+Tab) from a control in a list's row whose next stop lies outside the list,
    // while the list has rows beyond the ones shown: the next row comes into view and its first
    // (or last) control takes the focus, so that Tab reaches every row's controls, not only those
    // in sight. False where the focus is in no row or the move leaves the list's last row.
    bool tabAlongList(KeyboardFocus& focus, bool backwards)
    {
        View* current = focus.focusedView();
        View* row = current;
        while (row && row->rowIndex() < 0)
            row = row->superview();
        if (!row || row == current)
            return false; // not a control in a row (a row or list that has the focus moves as it does)
        View* list = row->superview();
        while (list && list->entryCount() < 0)
            list = list->superview();
        if (!list)
            return false;
        auto stops = focus.chain();
        auto at = std::find(stops.begin(), stops.end(), current);
        if (at == stops.end())
            return false;
        View* next = nullptr;
        if (backwards)
            next = at == stops.begin() ? stops.back() : *(at - 1);
        else
            next = at + 1 == stops.end() ? stops.front() : *(at + 1);
        if (next != list && next->isDescendantOfView(list))
            return false;
        auto keep = list->sharedView();
        const int count = list->entryCount();
        for (int index = row->rowIndex() + (backwards ? -1 : 1); index >= 0 && index < count;
             index += backwards ? -1 : 1) {
            if (!list->scrollRowIntoView(index))
                return false;
            View* shown = list->rowView(index);
            if (!shown)
                continue;
            auto inRow = focus.chain();
            std::vector<View*> found;
            for (View* stop : inRow) {
                if (stop != shown && stop->isDescendantOfView(shown))
                    found.push_back(stop);
            }
            if (found.empty())
                return false; // rows without controls: Tab goes on past the list
            if (focus.focus(backwards ? *found.back() : *found.front(), KeyboardFocus::Cause::Keyboard))
                return true;
        }
        return false;
    }

    // The deepest navigation stack shown in `view` with a screen to go back to, or none.
    NavigationController* stackToGoBackIn(View& view)
    {
        if (view.isHidden())
            return nullptr;
        auto* stack = dynamic_cast<NavigationController*>(view.owningController());
        if (stack && (stack->viewIfLoaded() != &view || stack->viewControllers().size() < 2))
            stack = nullptr;
        for (const auto& subview : view.subviews()) {
            if (auto* deeper = stackToGoBackIn(*subview))
                stack = deeper;
        }
        return stack;
    }

    // The answer of the key scope (or, with no popup in front, of the window) to a key nothing
    // on its path took. Escape that nothing took closes a popup by its cancel control; going back
    // is the navigation controllers' own answer on the path (performCancelAction), and with the
    // ring off every stack's path (on the tab bar, say) Back goes back in the stack shown.
    bool answerUnclaimed(Window& window, const KeyEvent& event)
    {
        auto& focus = window.keyboardFocus();
        auto scope = focus.scope().sharedView();
        if (event.isCancelKey() && focus.isInPopup())
            return pressRole(*scope, KeyRole::Cancel);
        if (event.isCancelKey()) {
            auto* stack = stackToGoBackIn(*scope);
            return stack && stack->goBack();
        }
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

    // The keys left `left` for `now` (a Tab, or a click there): every view around `left` that
    // `now` lies outside hears that the keys left its parts, innermost first.
    void tellPartsLeft(View& left, View* now)
    {
        std::vector<std::shared_ptr<View>> leftBehind;
        for (View* around = left.superview(); around; around = around->superview()) {
            if (now && (now == around || now->isDescendantOfView(around)))
                break;
            leftBehind.push_back(around->sharedView());
        }
        for (const auto& view : leftBehind)
            view->keysDidLeaveParts();
    }

    // The press in progress: the view that had the focus before it, and what it hit.
    struct Press {
        std::weak_ptr<View> left;
        std::weak_ptr<View> hit;
    };
    std::optional<Press>& pressInProgress()
    {
        static std::optional<Press> press;
        return press;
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
        if (event.key == Key::Tab && !event.control && !event.alt) {
            View* left = focus.focusedView();
            auto keep = left ? left->sharedView() : nullptr;
            bool moved = tabAlongList(focus, event.shift) || focus.moveFocus(event.shift);
            // Leaving a typed row ends its typing: what it showed is kept, and no key goes there.
            View* now = focus.focusedView();
            if (left && left->window() && now != left && !(now && now->isDescendantOfView(left)))
                left->keysDidLeave();
            if (left && left->window())
                tellPartsLeft(*left, now);
            return moved;
        }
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
    auto& focus = window->keyboardFocus();
    View* left = focus.focusedView();
    View* hit = window->hitTest(point);
    pressInProgress() = Press { left ? left->sharedView() : nullptr, hit ? hit->sharedView() : nullptr };
    focus.pointerPressed(point);
}

void KeyInput::pointerReleased()
{
    auto press = pressInProgress();
    pressInProgress().reset();
    // Told once the click has done its work, so that nothing it changes moves what was clicked.
    auto left = press ? press->left.lock() : nullptr;
    if (!left || !left->window())
        return;
    auto hit = press->hit.lock();
    if (hit && (hit == left || hit->isDescendantOfView(left.get())))
        return;
    tellPartsLeft(*left, hit.get());
}

} // namespace ui
