#include "reports/screens/DateRangeRow.h"

#include "platform/ui/DatePicker.h"
#include "platform/ui/GestureRecognizer.h"

DateRangeRow::DateRangeRow(const ui::Rect& frame, std::shared_ptr<ui::DatePicker> wheel, std::function<void()> chosen)
    : ui::View(frame)
    , wheel_(wheel)
    , chosen_(std::move(chosen))
{
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget([this](ui::GestureRecognizer&) {
        if (chosen_)
            chosen_();
    });
    addGestureRecognizer(tap);
}

bool DateRangeRow::handleOwnKey(const ui::KeyEvent& event)
{
    bool steps = event.key == ui::Key::Up || event.key == ui::Key::Down || event.key == ui::Key::PageUp
        || event.key == ui::Key::PageDown;
    auto wheel = wheel_.lock();
    if (!steps || !event.hasNoModifiers() || !wheel)
        return false;
    auto keep = sharedView(); // choosing may lay the screen out again
    if (chosen_)
        chosen_();
    return wheel->handleOwnKey(event);
}
