#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ui {

class Touch;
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

    // Touches. The default passes them on to nextResponder(), so a view that does not handle
    // touches lets its ancestors see them.
    virtual void touchesBegan(const TouchSet& touches);
    virtual void touchesMoved(const TouchSet& touches);
    virtual void touchesEnded(const TouchSet& touches);
    virtual void touchesCancelled(const TouchSet& touches);

    // Keyboard. keyDown returns whether it handled the key; the default passes it up the chain.
    // insertText and deleteBackward go to the first responder only (text input).
    virtual bool keyDown(const KeyEvent& event);
    virtual void insertText(const std::string& text) { (void)text; }
    virtual void deleteBackward() { }
    virtual bool hasText() const { return false; }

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

private:
    friend class Window;
};

} // namespace ui
