#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ui {

class Touch;
class View;
class Window;

using TouchSet = std::vector<std::shared_ptr<Touch>>;

// Keys the host passes on to the first responder. Printable text arrives separately through
// insertText(); a KeyEvent carries the keys that edit or move instead, and shortcuts such as
// Ctrl+C (Key::Character with `character` 'c' and `control` set).
enum class Key {
    Character,
    Return,
    Tab,
    Backspace,
    Delete,
    Escape,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown
};

struct KeyEvent {
    Key key = Key::Character;
    char32_t character = 0; // for Key::Character, lower case
    bool shift = false;
    bool control = false;
    bool alt = false;

    bool hasNoModifiers() const { return !shift && !control && !alt; }
    // Enter, Ctrl+Enter and Ctrl+S: the keys of a default action.
    bool isDefaultKey() const;
    // Escape and Alt+Left: the keys of the way out.
    bool isCancelKey() const;
    // Space, as the focused control hears it (it arrives as typed text).
    bool isSpace() const { return key == Key::Character && character == U' ' && !control && !alt; }
    static KeyEvent space();
};

// Something that takes part in event handling: views (and, in later layers, view controllers).
// Unhandled events travel up the chain of nextResponder() until somebody takes them.
//
// First responder: each window has at most one; keyboard events go to it. becomeFirstResponder()
// and resignFirstResponder() are the public entry points; subclasses override the narrow hooks
// (canBecomeFirstResponder, canResignFirstResponder, didBecomeFirstResponder, didResignFirstResponder).
// Main thread only. Always owned by a std::shared_ptr.
class Responder : public std::enable_shared_from_this<Responder> {
public:
    virtual ~Responder() = default;

    // The next link of the chain: a view's view controller when it is one's root view, else its
    // superview; a window has none. Never owning.
    virtual Responder* nextResponder() const { return nullptr; }
    // The next link for keys and typed text: nextResponder(), except where a popup, sheet or
    // alert ends the chain (View::isKeyScope).
    virtual Responder* nextKeyResponder() const { return nextResponder(); }

    // Touches. The default passes them on to nextResponder(), so a view that does not handle
    // touches lets its ancestors see them.
    virtual void touchesBegan(const TouchSet& touches);
    virtual void touchesMoved(const TouchSet& touches);
    virtual void touchesEnded(const TouchSet& touches);
    virtual void touchesCancelled(const TouchSet& touches);

    // Keyboard. A key travels the chain from the focused view (ui::KeyInput says where it
    // starts) until a responder takes it; keyDown returns whether this one did. The default gives
    // the standard keys to the screen hooks below, then passes the key up the chain.
    // insertText and deleteBackward go to the first responder only (text input).
    virtual bool keyDown(const KeyEvent& event);
    virtual void insertText(const std::string& text) { (void)text; }
    virtual void deleteBackward() { }
    virtual bool hasText() const { return false; }
    // Typed text: the first responder inserts it (insertText); elsewhere it travels the chain as
    // keys do, offered to typeIntoScreen on the way.
    virtual bool typeText(const std::string& text);

    // What the standard keys do where this responder is on the key's path; each answers whether
    // it acted, and the defaults do nothing, so a screen (a view controller) or a popup overrides
    // only what it has.
    // Enter, Ctrl+Enter and Ctrl+S: the default action, taken through the same control a click
    // would use (the bar's Done or Save), so the same checks and messages apply.
    virtual bool performDefaultAction() { return false; }
    // Escape and Alt+Left: the way out (a sheet's or popup's Close, going back), asking first where
    // something typed would be lost.
    virtual bool performCancelAction() { return false; }
    // Where the focus starts when this screen or popup is shown, where the window's own rule
    // (ui::KeyboardFocus) would start it on the wrong stop; nothing (the default) leaves it to
    // the rule.
    virtual View* initiallyFocusedView() { return nullptr; }
    // Text typed while no text input has the keyboard (digits and operators for an amount).
    virtual bool typeIntoScreen(const std::string& text)
    {
        (void)text;
        return false;
    }
    // Backspace while no text input has the keyboard.
    virtual bool deleteBackwardInScreen() { return false; }

    // Wheel or trackpad scrolling, in points (positive dy scrolls the content up, showing what
    // is further down). Returns whether it was handled; the default passes it up the chain.
    virtual bool scrollWheel(double dx, double dy);

    // First responder.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Makes this the first responder of its window: false when it cannot become one, is in no
    // window, or the current first responder refuses to resign. True if it already is.
    bool becomeFirstResponder();
    // False when canResignFirstResponder() refuses; true otherwise (also when it was not first).
    bool resignFirstResponder();
    bool isFirstResponder() const;

protected:
    virtual void didBecomeFirstResponder() { }
    virtual void didResignFirstResponder() { }
    // The window whose first responder this would be; views answer their window().
    virtual Window* responderWindow() const { return nullptr; }

public:
    // This responder as a view; null for one that is none (a view controller). A window's first
    // responder is always a view: only views have a responderWindow().
    virtual View* asView() { return nullptr; }

private:
    friend class Window;
};

} // namespace ui
