#include "platform/ui/NavigationItem.h"

#include "platform/ui/View.h"

namespace ui {

void NavigationItem::changed() const
{
    if (changed_)
        changed_();
}

void NavigationItem::setTitle(std::string title)
{
    title_ = std::move(title);
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view)
{
    titleView_ = std::move(view);
    changed();
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<View>> items)
{
    leftItems_ = std::move(items);
    changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<View> item)
{
    setLeftBarButtonItems(item ? std::vector { std::move(item) } : std::vector<std::shared_ptr<View>> {});
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<View>> items)
{
    rightItems_ = std::move(items);
    changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<View> item)
{
    setRightBarButtonItems(item ? std::vector { std::move(item) } : std::vector<std::shared_ptr<View>> {});
}

void NavigationItem::setLeftItemsSupplementBackButton(bool supplements)
{
    leftItemsSupplementBackButton_ = supplements;
    changed();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<View> item)
{
    backItem_ = std::move(item);
    changed();
}

void NavigationItem::setBackButtonTitle(std::string title)
{
    backTitle_ = std::move(title);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    hidesBackButton_ = hides;
    changed();
}

} // namespace ui
