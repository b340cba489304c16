#include "platform/host/InputRouter.h"

#include "platform/ui/EventDispatcher.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/PointerInput.h"

namespace host {

namespace {

    ui::TouchPhase touchPhase(PointerPhase phase)
    {
        switch (phase) {
        case PointerPhase::Down:
            return ui::TouchPhase::Began;
        case PointerPhase::Move:
            return ui::TouchPhase::Moved;
        case PointerPhase::Up:
            break;
        }
        return ui::TouchPhase::Ended;
    }

} // namespace

bool InputRouter::deliver(const InputEvent& event)
{
    if (auto* pointer = std::get_if<PointerEvent>(&event))
        return ui::PointerInput::deliver(
            touchPhase(pointer->phase), { pointer->x, pointer->y }, pointer->serverMilliseconds);
    if (auto* wheel = std::get_if<WheelEvent>(&event))
        return ui::EventDispatcher::scrollWheel({ wheel->x, wheel->y }, wheel->dx, wheel->dy);
    if (auto* key = std::get_if<ui::KeyEvent>(&event))
        return ui::KeyInput::deliverKey(*key);
    if (auto* text = std::get_if<TextEvent>(&event))
        return ui::KeyInput::deliverText(text->text);
    return false;
}

} // namespace host
