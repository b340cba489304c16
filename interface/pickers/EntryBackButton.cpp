#include "interface/pickers/EntryBackButton.h"

namespace {

const ui::Rect kBackButtonFrame { { 5, 0 }, { 80, 50 } };

} // namespace

std::shared_ptr<EntryBackButton> EntryBackButton::make(const std::string& title, std::function<void()> action)
{
    auto button = std::make_shared<EntryBackButton>(kBackButtonFrame, title);
    button->addAction([action = std::move(action)](ui::Control&) { action(); }, ui::ControlEvents::TouchUpInside);
    return button;
}

EntryBackButton::EntryBackButton(const ui::Rect& frame, const std::string& title)
    : VXBackButton(frame, title)
{
}

ui::Size EntryBackButton::sizeThatFits(ui::Size) const
{
    return kBackButtonFrame.size;
}
