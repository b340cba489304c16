#include "shell/HomeRootController.h"

#include "history/screens/DashboardHomeViewCtrl.h"
#include "shell/RootViewCtrl.h"

HomeRootController::HomeRootController()
    : dashboardViewCtrl_(std::make_shared<DashboardHomeViewCtrl>())
{
}

void HomeRootController::setRootViewCtrl_(const std::shared_ptr<RootViewCtrl>& root)
{
    dashboardViewCtrl_->setRootViewCtrl_(root);
}

std::shared_ptr<DashboardHomeViewCtrl> HomeRootController::getHomeViewObject(const std::string& dashboardKind)
{
    (void)dashboardKind;
    homeVc_ = dashboardViewCtrl_;
    return homeVc_;
}

void HomeRootController::updateView()
{
    dashboardViewCtrl_->loadDashboardView();
}
