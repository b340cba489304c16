#include "platform/ui/Keyboard.h"

#include <algorithm>

#include "platform/base/Dispatch.h"
#include "platform/base/MainQueue.h"
#include "platform/base/NoDestructor.h"
#include "platform/ui/Keypad.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

    // The keyboard's backdrop, behind an input view or where the keys would be.
    constexpr Color kBackdropColor = Color::fromRGBA8(209, 212, 217);

    struct KeyboardState {
        const View* input = nullptr; // only compared, never followed
        Rect frame;
        std::shared_ptr<Window> window;
        std::shared_ptr<View> inputView;
        std::shared_ptr<View> accessoryView;
        std::uint64_t generation = 0; // bumped by each begin, so a stale hide does nothing
    };

    KeyboardState& keyboardState()
    {
        static base::NoDestructor<KeyboardState> keyboard; // outlives static destruction of views
        return *keyboard;
    }

    base::Value::Dictionary userInfo(const Rect& frame)
    {
        base::Value::Dictionary rect { { "x", frame.x() }, { "y", frame.y() }, { "width", frame.width() },
            { "height", frame.height() } };
        return { { std::string(kKeyboardFrameEndUserInfoKey), rect },
            { std::string(kKeyboardAnimationDurationUserInfoKey), Keyboard::kAnimationDuration } };
    }

    void detachViews(KeyboardState& keyboard)
    {
        if (keyboard.inputView)
            keyboard.inputView->removeFromSuperview();
        if (keyboard.accessoryView)
            keyboard.accessoryView->removeFromSuperview();
        keyboard.inputView.reset();
        keyboard.accessoryView.reset();
        if (keyboard.window)
            keyboard.window->setHidden(true);
    }

} // namespace

void Keyboard::inputDidBegin(
    View& input, std::shared_ptr<View> inputView, std::shared_ptr<View> accessoryView, KeyboardType type)
{
    KeyboardState& keyboard = keyboardState();
    ++keyboard.generation;
    detachViews(keyboard);

    Screen& screen = Screen::main();
    // Without an input view of its own, a pad shows clickable keys and any other keyboard shows
    // nothing: the physical keyboard types.
    if (!inputView && Keypad::hasKeys(type)) {
        double height = screen.userInterfaceIdiom() == UserInterfaceIdiom::Pad ? kPadKeyboardHeight : kKeyboardHeight;
        inputView = std::make_shared<Keypad>(type, Rect(0, 0, screen.bounds().width(), height));
    }
    double keysHeight = inputView ? inputView->frame().height() : 0;
    double accessoryHeight = accessoryView ? accessoryView->frame().height() : 0;
    Rect screenBounds = screen.bounds();
    double height = keysHeight + accessoryHeight;
    keyboard.input = &input;
    keyboard.frame = Rect(0, screenBounds.maxY() - height, screenBounds.width(), height);
    keyboard.inputView = std::move(inputView);
    keyboard.accessoryView = std::move(accessoryView);

    if (height > 0) {
        if (!keyboard.window) {
            keyboard.window = std::make_shared<Window>(keyboard.frame);
            keyboard.window->setCanBecomeKey(false);
        }
        // Above the input's own window, also when that one sits high (an alert, a lock).
        WindowLevel level = kWindowLevelStatusBar - 1;
        if (Window* home = input.window())
            level = std::max(level, home->windowLevel() + 0.5);
        keyboard.window->setWindowLevel(level);
        keyboard.window->setFrame(keyboard.frame);
        keyboard.window->setBackgroundColor(keysHeight > 0 ? kBackdropColor : Color::clear());
        if (keyboard.accessoryView) {
            keyboard.accessoryView->setFrame(Rect(0, 0, keyboard.frame.width(), accessoryHeight));
            keyboard.window->addSubview(keyboard.accessoryView);
        }
        if (keyboard.inputView) {
            keyboard.inputView->setFrame(Rect(0, accessoryHeight, keyboard.frame.width(), keysHeight));
            keyboard.window->addSubview(keyboard.inputView);
        }
        keyboard.window->setHidden(false); // shown, never key: typing stays with the input
    }
    base::NotificationCenter::defaultCenter().post(
        std::string(kKeyboardWillShowNotification), static_cast<View*>(&input), userInfo(keyboard.frame));
}

void Keyboard::inputDidEnd(View& input)
{
    KeyboardState& keyboard = keyboardState();
    if (keyboard.input != &input)
        return;
    std::uint64_t generation = keyboard.generation;
    View* sender = &input;
    base::Dispatch::main().async([generation, sender] {
        KeyboardState& now = keyboardState();
        if (now.generation != generation || !now.input)
            return; // another input took over
        now.input = nullptr;
        Rect hidden(now.frame.x(), Screen::main().bounds().maxY(), now.frame.width(), now.frame.height());
        now.frame = {};
        detachViews(now);
        // The sender is only passed along as an identity; it may be gone by now.
        base::NotificationCenter::defaultCenter().post(
            std::string(kKeyboardWillHideNotification), sender, userInfo(hidden));
    });
}

bool Keyboard::isVisible()
{
    return keyboardState().input != nullptr;
}

Rect Keyboard::frame()
{
    return keyboardState().frame;
}

Window* Keyboard::window()
{
    KeyboardState& keyboard = keyboardState();
    return keyboard.window && !keyboard.window->isHidden() ? keyboard.window.get() : nullptr;
}

Rect Keyboard::frameEnd(const base::Notification& notification)
{
    auto it = notification.userInfo.find(kKeyboardFrameEndUserInfoKey);
    if (it == notification.userInfo.end() || !it->second.dictionary())
        return {};
    const auto& rect = *it->second.dictionary();
    auto number = [&](const char* key) {
        auto field = rect.find(key);
        return field == rect.end() ? 0.0 : field->second.toDouble().value_or(0);
    };
    return Rect(number("x"), number("y"), number("width"), number("height"));
}

void Keyboard::reset()
{
    KeyboardState& keyboard = keyboardState();
    ++keyboard.generation;
    detachViews(keyboard);
    keyboard.window.reset();
    keyboard.input = nullptr;
    keyboard.frame = {};
}

} // namespace ui
