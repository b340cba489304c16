#include "platform/ui/detail/ScreenTitle.h"

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace ui::detail {

namespace {

    std::string titleOf(ViewController& controller)
    {
        if (!controller.title().empty())
            return controller.title();
        auto& item = controller.navigationItem();
        if (!item.title().empty())
            return item.title();
        return item.titleView() ? item.titleView()->accessibilityLabel() : std::string();
    }

} // namespace

std::string screenTitle(const View& view)
{
    for (const View* at = &view; at; at = at->superview()) {
        auto* controller = dynamic_cast<ViewController*>(at->owningController());
        if (!controller)
            continue;
        if (auto title = titleOf(*controller); !title.empty())
            return title;
    }
    return {};
}

} // namespace ui::detail
