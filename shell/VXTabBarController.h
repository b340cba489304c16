#pragma once

#include <memory>

namespace ui {
class TabBarController;
}

class RootViewCtrl;

// Builds the phone's five-tab bar: Home, History, Add, Reports and Settings, each screen given
// the root controller, coloured from the current theme. The Add tab is a placeholder that the
// root controller intercepts to open the add screen instead. Main thread.
class VXTabBarController {
public:
    static constexpr std::size_t kAddTabIndex = 2;

    explicit VXTabBarController(std::shared_ptr<RootViewCtrl> root);

    // Builds, keeps and returns the tab bar controller.
    std::shared_ptr<ui::TabBarController> setTabBarCreation();
    // Recolours the bar from the current theme.
    void setColors();

private:
    std::weak_ptr<RootViewCtrl> rootViewCtrl_; // the root controller owns this; not owned back
    std::shared_ptr<ui::TabBarController> tabBarController_;
};
