#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class View;

// What a navigation bar shows for one view controller: its title (or a title view in its place),
// the views at its left and right ends and the title of the back button that leads back to it.
// Bar items are views: a BarButtonItem (a title, an image or BarButtonItem::withCustomView), a
// button, a label or any other view; the bar sizes them with sizeThatFits and places them. Setting anything asks the
// bar that shows the item to lay out again. Owned by its view controller. Main thread only.
class NavigationItem {
public:
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);

    // The left end replaces the back button while set (unless leftItemsSupplementBackButton).
    const std::vector<std::shared_ptr<View>>& leftBarButtonItems() const { return leftItems_; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<View>> items);
    void setLeftBarButtonItem(std::shared_ptr<View> item);
    const std::vector<std::shared_ptr<View>>& rightBarButtonItems() const { return rightItems_; } // right to left
    void setRightBarButtonItems(std::vector<std::shared_ptr<View>> items);
    void setRightBarButtonItem(std::shared_ptr<View> item);
    bool leftItemsSupplementBackButton() const { return leftItemsSupplementBackButton_; }
    void setLeftItemsSupplementBackButton(bool supplements);

    // The back button shown on the next controller's bar. A BarButtonItem with only a title gives
    // its title to the bar's back button (which goes back when tapped); any other view shows in its
    // place as it is. Without one: backButtonTitle, else the title of this item, else "Back".
    const std::shared_ptr<View>& backBarButtonItem() const { return backItem_; }
    void setBackBarButtonItem(std::shared_ptr<View> item);
    const std::string& backButtonTitle() const { return backTitle_; }
    void setBackButtonTitle(std::string title);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);

    // Called by the bar that shows this item when anything changes.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void changed() const;

    std::string title_;
    std::shared_ptr<View> titleView_;
    std::vector<std::shared_ptr<View>> leftItems_;
    std::vector<std::shared_ptr<View>> rightItems_;
    std::shared_ptr<View> backItem_;
    std::string backTitle_;
    bool leftItemsSupplementBackButton_ = false;
    bool hidesBackButton_ = false;
    std::function<void()> changed_;
};

} // namespace ui
