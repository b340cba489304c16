#include "platform/host/InputRouter.h"

#include "platform/ui/EventDispatcher.h"
#include "platform/ui/NavigationController.h"

namespace host {

namespace {

    bool deliverPointer(const PointerEvent& event)
    {
        ui::Point point { event.x, event.y };
        switch (event.phase) {
        case PointerPhase::Down:
            // A lost button release (the pointer grabbed elsewhere) must not leave a finger down.
            if (ui::EventDispatcher::isTouching())
                ui::EventDispatcher::cancelAllTouches();
            ui::EventDispatcher::touch(ui::TouchPhase::Began, point);
            return ui::EventDispatcher::isTouching();
        case PointerPhase::Move:
            if (!ui::EventDispatcher::isTouching())
                return false;
            ui::EventDispatcher::touch(ui::TouchPhase::Moved, point);
            return true;
        case PointerPhase::Up:
            if (!ui::EventDispatcher::isTouching())
                return false;
            ui::EventDispatcher::touch(ui::TouchPhase::Ended, point);
            return true;
        }
        return false;
    }

    bool deliverKey(const ui::KeyEvent& event)
    {
        if (ui::EventDispatcher::keyDown(event))
            return true;
        bool plainBackspace = event.key == ui::Key::Backspace && !event.control && !event.alt;
        if (plainBackspace)
            return ui::EventDispatcher::deleteBackward();
        // Escape and Alt+Left go back, as on the desktop, when nothing focused took them.
        bool plainEscape = event.key == ui::Key::Escape && !event.control && !event.alt && !event.shift;
        bool altLeft = event.key == ui::Key::Left && event.alt && !event.control && !event.shift;
        return (plainEscape || altLeft) && ui::NavigationController::goBackInKeyWindow();
    }

} // namespace

bool InputRouter::deliver(const InputEvent& event)
{
    if (auto* pointer = std::get_if<PointerEvent>(&event))
        return deliverPointer(*pointer);
    if (auto* wheel = std::get_if<WheelEvent>(&event))
        return ui::EventDispatcher::scrollWheel({ wheel->x, wheel->y }, wheel->dx, wheel->dy);
    if (auto* key = std::get_if<ui::KeyEvent>(&event))
        return deliverKey(*key);
    if (auto* text = std::get_if<TextEvent>(&event))
        return !text->text.empty() && ui::EventDispatcher::insertText(text->text);
    return false;
}

} // namespace host
