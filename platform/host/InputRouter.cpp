#include "platform/host/InputRouter.h"

#include "platform/ui/EventDispatcher.h"
#include "platform/ui/KeyInput.h"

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
            ui::KeyInput::pointerPressed(point);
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

} // namespace

bool InputRouter::deliver(const InputEvent& event)
{
    if (auto* pointer = std::get_if<PointerEvent>(&event))
        return deliverPointer(*pointer);
    if (auto* wheel = std::get_if<WheelEvent>(&event))
        return ui::EventDispatcher::scrollWheel({ wheel->x, wheel->y }, wheel->dx, wheel->dy);
    if (auto* key = std::get_if<ui::KeyEvent>(&event))
        return ui::KeyInput::deliverKey(*key);
    if (auto* text = std::get_if<TextEvent>(&event))
        return ui::KeyInput::deliverText(text->text);
    return false;
}

} // namespace host
