#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

class TabBar;
class TabBarController;

// Hears about taps on the tabs. Both operations are optional.
class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    // Asked when the user taps a tab (also the selected one); false leaves the selection as it is.
    virtual bool tabBarControllerShouldSelectViewController(
        TabBarController& tabBarController, ViewController& viewController)
    {
        (void)tabBarController;
        (void)viewController;
        return true;
    }
    // Told after a tap has selected a tab.
    virtual void tabBarControllerDidSelectViewController(
        TabBarController& tabBarController, ViewController& viewController)
    {
        (void)tabBarController;
        (void)viewController;
    }
};

// Shows one of several view controllers at a time, with a tab bar to choose between them. The
// selected controller's view fills the area above the bar. Selecting from code
// (setSelectedIndex) asks no delegate; a tap on a tab asks the delegate's should-select first.
// Main thread only; always made with std::make_shared.
class TabBarController : public ViewController {
public:
    TabBarController();
    ~TabBarController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
    // Replaces the tabs; the selection stays on the same index when it still exists, else the first.
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);

    std::optional<std::size_t> selectedIndex() const { return selected_; }
    // Out-of-range indexes are ignored.
    void setSelectedIndex(std::size_t index);
    ViewController* selectedViewController() const;
    void setSelectedViewController(const ViewController* controller);

    void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    TabBar& tabBar();

    void loadView() override;

protected:
    bool forwardsAppearanceTo(const ViewController& child) const override;

private:
    void layoutContent(View& container);
    void select(std::optional<std::size_t> index);
    void tabTapped(std::size_t index);

    std::vector<std::shared_ptr<ViewController>> tabs_;
    std::optional<std::size_t> selected_;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
    std::shared_ptr<TabBar> bar_;
};

} // namespace ui
