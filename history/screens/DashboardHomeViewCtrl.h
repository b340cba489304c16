#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

class AppFrame;

// The home dashboard: account cards with balances and the top categories and expenses of the chosen period.
// For now the screen shows its title over an empty view in the theme's colours.
// Main thread; made with std::make_shared.
class DashboardHomeViewCtrl : public ui::ViewController {
public:
    DashboardHomeViewCtrl();

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }
    // Reloads the dashboard's content.
    void loadDashboardView() { }

    void viewDidLoad() override;

    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
};
