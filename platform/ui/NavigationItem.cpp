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
    if (title == title_)
        return;
    title_ = std::move(title);
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view)
{
    if (view == titleView_)
        return;
    titleView_ = std::move(view);
    changed();
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<View>> items)
{
    if (items == leftItems_)
        return;
    leftItems_ = std::move(items);
    changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<View> item)
{
    setLeftBarButtonItems(item ? std::vector { std::move(item) } : std::vector<std::shared_ptr<View>> {});
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<View>> items)
{
    if (items == rightItems_)
        return;
    rightItems_ = std::move(items);
    changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<View> item)
{
    setRightBarButtonItems(item ? std::vector { std::move(item) } : std::vector<std::shared_ptr<View>> {});
}

void NavigationItem::setLeftItemsSupplementBackButton(bool supplements)
{
    if (supplements == leftItemsSupplementBackButton_)
        return;
    leftItemsSupplementBackButton_ = supplements;
    changed();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<View> item)
{
    if (item == backItem_)
        return;
    backItem_ = std::move(item);
    changed();
}

void NavigationItem::setBackButtonTitle(std::string title)
{
    if (title == backTitle_)
        return;
    backTitle_ = std::move(title);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    if (hides == hidesBackButton_)
        return;
    hidesBackButton_ = hides;
    changed();
}

} // namespace ui
