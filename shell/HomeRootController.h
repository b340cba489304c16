#pragma once

#include <memory>
#include <string>

class DashboardHomeViewCtrl;
class RootViewCtrl;

// Holds the dashboard screen used as the home content: made with its dashboard, hands the root
// controller on to it and reloads it on request. Main thread.
class HomeRootController {
public:
    HomeRootController();

    // Passes the root controller on to the dashboard.
    void setRootViewCtrl_(const std::shared_ptr<RootViewCtrl>& root);
    // The dashboard (also kept as homeVc_); the kind of home screen is not used yet.
    std::shared_ptr<DashboardHomeViewCtrl> getHomeViewObject(const std::string& dashboardKind);
    // The dashboard reloads itself.
    void updateView();

private:
    std::shared_ptr<DashboardHomeViewCtrl> homeVc_;
    const std::shared_ptr<DashboardHomeViewCtrl> dashboardViewCtrl_;
};
