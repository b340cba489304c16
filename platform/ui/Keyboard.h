#pragma once

#include <memory>
#include <string_view>

#include "platform/base/NotificationCenter.h"
#include "platform/ui/Geometry.h"

namespace ui {

class View;
class Window;

// Posted on base::NotificationCenter::defaultCenter() when a text input starts or stops editing.
// The object is the text input (a View*), and the user info holds the keyboard's frame in screen
// coordinates at the end of the move under kKeyboardFrameEndUserInfoKey (a dictionary of "x",
// "y", "width", "height") and the move's duration in seconds under
// kKeyboardAnimationDurationUserInfoKey.
inline constexpr std::string_view kKeyboardWillShowNotification = "KeyboardWillShowNotification";
inline constexpr std::string_view kKeyboardWillHideNotification = "KeyboardWillHideNotification";
inline constexpr std::string_view kKeyboardFrameEndUserInfoKey = "KeyboardFrameEndUserInfoKey";
inline constexpr std::string_view kKeyboardAnimationDurationUserInfoKey = "KeyboardAnimationDurationUserInfoKey";

// The keys a text input asks for. Number, decimal and phone pads get clickable keys on screen
// (ui::Keypad); the others are typed on the physical keyboard only.
enum class KeyboardType { Default, NumberPad, DecimalPad, EmailAddress, Url, PhonePad };

// The keyboard of the desktop is the physical one, which always types into the first responder.
// Screens were laid out around an on-screen keyboard: while a text input is first responder, the
// keyboard area is the bottom of the screen, as high as what it shows: the input's own input
// view, else a keypad for the keyboard types that have one (kKeyboardHeight high), else nothing,
// plus the input accessory view above it. It shows in a window of its own that never becomes key.
// Text fields and text views call inputDidBegin and inputDidEnd; moving from one input to another
// posts will-show for the new one and no will-hide. Main thread only.
class Keyboard {
public:
    static constexpr double kKeyboardHeight = 216; // phones
    static constexpr double kPadKeyboardHeight = 264;
    static constexpr double kAnimationDuration = 0.25;

    // The text input `input` became first responder with these views (either may be empty) and
    // keyboard type.
    static void inputDidBegin(View& input, std::shared_ptr<View> inputView, std::shared_ptr<View> accessoryView,
        KeyboardType type = KeyboardType::Default);
    // `input` stopped being first responder. The keyboard hides at the end of the current run-loop
    // turn unless another input began meanwhile.
    static void inputDidEnd(View& input);

    static bool isVisible();
    // The keyboard area in screen coordinates while visible; empty otherwise.
    static Rect frame();
    // The window that shows the accessory and input views while visible.
    static Window* window();

    // Reads the end frame out of a keyboard notification; empty when it holds none.
    static Rect frameEnd(const base::Notification& notification);

    // Drops the keyboard without notifications (tests start clean).
    static void reset();
};

} // namespace ui
