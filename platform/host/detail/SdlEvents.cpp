#include "platform/host/detail/SdlEvents.h"

#include <SDL.h>

#include "platform/host/detail/XVisibility.h"
#include "platform/ui/KeyCommands.h"

namespace host::detail {

namespace {

    std::optional<InputEvent> pointer(PointerPhase phase, Sint32 x, Sint32 y)
    {
        return PointerEvent { phase, double(x), double(y), {} };
    }

    std::optional<InputEvent> wheel(const SDL_MouseWheelEvent& event)
    {
        double sign = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
        // SDL counts away from the user as positive y; scrolling down means the opposite.
        return WheelEvent {
            double(event.mouseX),
            double(event.mouseY),
            sign * event.preciseX * kPointsPerWheelNotch,
            -sign * event.preciseY * kPointsPerWheelNotch,
        };
    }

    std::optional<ui::Key> editingKey(SDL_Keycode key)
    {
        switch (key) {
        case SDLK_BACKSPACE:
            return ui::Key::Backspace;
        case SDLK_DELETE:
            return ui::Key::Delete;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return ui::Key::Return;
        case SDLK_TAB:
            return ui::Key::Tab;
        case SDLK_ESCAPE:
            return ui::Key::Escape;
        case SDLK_LEFT:
            return ui::Key::Left;
        case SDLK_RIGHT:
            return ui::Key::Right;
        case SDLK_UP:
            return ui::Key::Up;
        case SDLK_DOWN:
            return ui::Key::Down;
        case SDLK_HOME:
            return ui::Key::Home;
        case SDLK_END:
            return ui::Key::End;
        case SDLK_PAGEUP:
            return ui::Key::PageUp;
        case SDLK_PAGEDOWN:
            return ui::Key::PageDown;
        default:
            return std::nullopt;
        }
    }

    // Editing keys and F1 with their modifiers, and letters, digits or the slash held with Ctrl (or
    // the command key) as shortcuts. Plain characters come as SDL_TEXTINPUT instead, so their key presses are dropped.
    std::optional<InputEvent> key(const SDL_KeyboardEvent& event)
    {
        Uint16 modifiers = event.keysym.mod;
        ui::KeyEvent key;
        key.shift = (modifiers & KMOD_SHIFT) != 0;
        key.control = (modifiers & (KMOD_CTRL | KMOD_GUI)) != 0;
        key.alt = (modifiers & KMOD_ALT) != 0;
        if (auto editing = editingKey(event.keysym.sym)) {
            key.key = *editing;
            return key;
        }
        if (event.keysym.sym == SDLK_F1) {
            key.key = ui::Key::Character;
            key.character = ui::kF1Character;
            return key;
        }
        bool isLetter = event.keysym.sym >= SDLK_a && event.keysym.sym <= SDLK_z;
        bool isDigit = event.keysym.sym >= SDLK_0 && event.keysym.sym <= SDLK_9;
        // Ctrl+/ and Ctrl+? (Shift and the same key on most layouts) ask for the key list.
        bool isSlash = event.keysym.sym == SDLK_SLASH || event.keysym.sym == SDLK_QUESTION;
        if (key.control && (isLetter || isDigit || isSlash)) {
            if (event.keysym.sym == SDLK_QUESTION)
                key.shift = true;
            key.key = ui::Key::Character;
            key.character = isSlash ? U'/' : char32_t(event.keysym.sym);
            return key;
        }
        return std::nullopt;
    }

    std::optional<WindowEvent> window(const SDL_WindowEvent& event)
    {
        switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return WindowEvent::FocusGained;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return WindowEvent::FocusLost;
        case SDL_WINDOWEVENT_MINIMIZED:
            return WindowEvent::Minimized;
        case SDL_WINDOWEVENT_RESTORED:
            return WindowEvent::Restored;
        case SDL_WINDOWEVENT_HIDDEN:
            return WindowEvent::Hidden;
        case SDL_WINDOWEVENT_SHOWN:
            return WindowEvent::Shown;
        case SDL_WINDOWEVENT_CLOSE:
            return WindowEvent::CloseRequested;
        case SDL_WINDOWEVENT_EXPOSED:
            return WindowEvent::Exposed;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return WindowEvent::Resized;
        default:
            return std::nullopt;
        }
    }

} // namespace

SdlTranslation translateSdlEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT)
            return {};
        return { pointer(PointerPhase::Down, event.button.x, event.button.y), {} };
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT)
            return {};
        return { pointer(PointerPhase::Up, event.button.x, event.button.y), {} };
    case SDL_MOUSEMOTION:
        if (!(event.motion.state & SDL_BUTTON_LMASK))
            return {};
        return { pointer(PointerPhase::Move, event.motion.x, event.motion.y), {} };
    case SDL_MOUSEWHEEL:
        return { wheel(event.wheel), {} };
    case SDL_KEYDOWN:
        return { key(event.key), {} };
    case SDL_TEXTINPUT:
        return { TextEvent { event.text.text }, {} };
    case SDL_WINDOWEVENT:
        return { {}, window(event.window) };
    case SDL_QUIT:
        return { {}, WindowEvent::CloseRequested };
    case SDL_SYSWMEVENT:
        if (!event.syswm.msg)
            return {};
        return { {}, visibilityChange(*event.syswm.msg) };
    default:
        return {};
    }
}

} // namespace host::detail
