#include <string>
#include <variant>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/host/detail/SdlEvents.h"

#include "XEventsForTests.h"

namespace {

using host::detail::translateSdlEvent;

// Renders a translation as text, so that a failing case shows what came out.
std::string describe(const host::detail::SdlTranslation& translation)
{
    std::string text;
    if (translation.input) {
        text += std::visit(
            [](const auto& input) -> std::string {
                using T = std::decay_t<decltype(input)>;
                if constexpr (std::is_same_v<T, host::PointerEvent>) {
                    const char* phase[] = { "down", "move", "up" };
                    return std::string("pointer ") + phase[int(input.phase)] + " " + std::to_string(int(input.x)) + ","
                        + std::to_string(int(input.y));
                } else if constexpr (std::is_same_v<T, host::WheelEvent>) {
                    return "wheel at " + std::to_string(int(input.x)) + "," + std::to_string(int(input.y)) + " by "
                        + std::to_string(int(input.dx)) + "," + std::to_string(int(input.dy));
                } else if constexpr (std::is_same_v<T, ui::KeyEvent>) {
                    const char* names[] = { "character", "return", "tab", "backspace", "delete", "escape", "left",
                        "right", "up", "down", "home", "end", "page up", "page down" };
                    std::string text = std::string("key ") + names[int(input.key)];
                    if (input.key == ui::Key::Character)
                        text += " '" + std::string(1, char(input.character)) + "'";
                    return text + (input.shift ? " shift" : "") + (input.control ? " control" : "")
                        + (input.alt ? " alt" : "");
                } else {
                    return "text " + input.text;
                }
            },
            *translation.input);
    }
    if (translation.window)
        text += "window " + std::to_string(int(*translation.window));
    return text.empty() ? "nothing" : text;
}

SDL_Event button(Uint32 type, Uint8 which, int x, int y)
{
    SDL_Event event {};
    event.type = type;
    event.button.button = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event motion(Uint32 state, int x, int y)
{
    SDL_Event event {};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = state;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event wheel(float dx, float dy, Uint32 direction)
{
    SDL_Event event {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.preciseX = dx;
    event.wheel.preciseY = dy;
    event.wheel.direction = direction;
    event.wheel.mouseX = 30;
    event.wheel.mouseY = 70;
    return event;
}

SDL_Event key(SDL_Keycode sym, Uint16 modifiers = KMOD_NONE)
{
    SDL_Event event {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = modifiers;
    return event;
}

SDL_Event windowEvent(Uint8 which)
{
    SDL_Event event {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = which;
    return event;
}

SDL_Event textInput(const char* text)
{
    SDL_Event event {};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    return event;
}

SDL_Event ofType(Uint32 type)
{
    SDL_Event event {};
    event.type = type;
    return event;
}

} // namespace

TEST(SdlEvents, TranslatesEachKindOfEvent)
{
    struct Case {
        const char* name;
        SDL_Event event;
        std::string expected;
    };
    const Case cases[] = {
        { "left press", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 12, 34), "pointer down 12,34" },
        { "left release", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 15, 36), "pointer up 15,36" },
        { "right press is not a finger", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), "nothing" },
        { "right release is not a finger", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 1), "nothing" },
        { "drag with the button held", motion(SDL_BUTTON_LMASK, 40, 41), "pointer move 40,41" },
        { "hovering is no touch", motion(0, 40, 41), "nothing" },
        { "hovering with the right button held", motion(SDL_BUTTON_RMASK, 40, 41), "nothing" },
        // A notch towards the user scrolls down.
        // A notch scrolls three lines (54 points; it was 40), a fraction of one its share.
        { "wheel towards the user", wheel(0, -1, SDL_MOUSEWHEEL_NORMAL), "wheel at 30,70 by 0,54" },
        { "wheel away from the user", wheel(0, 2, SDL_MOUSEWHEEL_NORMAL), "wheel at 30,70 by 0,-108" },
        { "natural scrolling flips the sign", wheel(0, -1, SDL_MOUSEWHEEL_FLIPPED), "wheel at 30,70 by 0,-54" },
        { "horizontal touchpad scroll", wheel(0.5f, 0, SDL_MOUSEWHEEL_NORMAL), "wheel at 30,70 by 27,0" },
        { "smooth scrolling's small step", wheel(0, -0.25f, SDL_MOUSEWHEEL_NORMAL), "wheel at 30,70 by 0,13" },
        { "backspace", key(SDLK_BACKSPACE), "key backspace" },
        { "keypad enter is return", key(SDLK_KP_ENTER), "key return" },
        { "shift tab", key(SDLK_TAB, KMOD_LSHIFT), "key tab shift" },
        { "alt left arrow", key(SDLK_LEFT, KMOD_LALT), "key left alt" },
        { "page down", key(SDLK_PAGEDOWN), "key page down" },
        { "ctrl c", key(SDLK_c, KMOD_LCTRL), "key character 'c' control" },
        { "command v", key(SDLK_v, KMOD_RGUI), "key character 'v' control" },
        { "ctrl shift z", key(SDLK_z, KMOD_RCTRL | KMOD_LSHIFT), "key character 'z' shift control" },
        { "ctrl backspace", key(SDLK_BACKSPACE, KMOD_LCTRL), "key backspace control" },
        // Plain and shifted letters arrive as text input, not as keys.
        { "plain letter", key(SDLK_c), "nothing" },
        { "shifted letter", key(SDLK_c, KMOD_LSHIFT), "nothing" },
        { "ctrl with punctuation", key(SDLK_COMMA, KMOD_LCTRL), "nothing" },
        { "text", textInput("Caf\xC3\xA9"), "text Caf\xC3\xA9" },
        { "focus gained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
            "window " + std::to_string(int(host::WindowEvent::FocusGained)) },
        { "focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
            "window " + std::to_string(int(host::WindowEvent::FocusLost)) },
        { "minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED),
            "window " + std::to_string(int(host::WindowEvent::Minimized)) },
        { "restored", windowEvent(SDL_WINDOWEVENT_RESTORED),
            "window " + std::to_string(int(host::WindowEvent::Restored)) },
        { "unmapped", windowEvent(SDL_WINDOWEVENT_HIDDEN), "window " + std::to_string(int(host::WindowEvent::Hidden)) },
        { "mapped", windowEvent(SDL_WINDOWEVENT_SHOWN), "window " + std::to_string(int(host::WindowEvent::Shown)) },
        { "covered whole", hosttest::visibilityNotify(true),
            "window " + std::to_string(int(host::WindowEvent::Obscured)) },
        { "partly in sight", hosttest::visibilityNotify(false),
            "window " + std::to_string(int(host::WindowEvent::Revealed)) },
        { "close button", windowEvent(SDL_WINDOWEVENT_CLOSE),
            "window " + std::to_string(int(host::WindowEvent::CloseRequested)) },
        { "quit", ofType(SDL_QUIT), "window " + std::to_string(int(host::WindowEvent::CloseRequested)) },
        { "window moved", windowEvent(SDL_WINDOWEVENT_MOVED), "nothing" },
        { "key release", ofType(SDL_KEYUP), "nothing" },
        { "a bare shift press", key(SDLK_LSHIFT, KMOD_LSHIFT), "nothing" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(translateSdlEvent(c.event)), c.expected) << c.name;
}
