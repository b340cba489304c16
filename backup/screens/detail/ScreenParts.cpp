#include "backup/screens/detail/ScreenParts.h"

#include "interface/VXBackButton.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"

namespace backup::screens::detail {

std::string fill(std::string pattern, const std::string& value)
{
    if (auto at = pattern.find("%@"); at != std::string::npos)
        pattern.replace(at, 2, value);
    return pattern;
}

void setBackButton(ui::ViewController& screen, const std::string& title, std::function<void()> tapped)
{
    auto back = std::make_shared<VXBackButton>(ui::Rect { { 5, 0 }, { 80, 50 } }, title);
    back->setAccessibilityIdentifier("BackButton");
    back->addAction(
        [tapped = std::move(tapped)](ui::Control&) {
            if (tapped)
                tapped();
        },
        ui::ControlEvents::TouchUpInside);
    screen.navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
}

} // namespace backup::screens::detail
