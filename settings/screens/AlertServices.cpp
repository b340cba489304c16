#include "settings/screens/AlertServices.h"

#include "platform/ui/Window.h"

#include "settings/ReminderAlertSettings.h"
#include "settings/screens/FacebookAlert.h"

AlertServices::AlertServices(ui::Window* window, std::weak_ptr<ui::ViewController> rootViewCtrl)
    : window_(window)
    , rootViewCtrl_(std::move(rootViewCtrl))
{
}

bool AlertServices::showFacebookAlert()
{
    auto alert = FacebookAlert::sharedInstance();
    alert->setRootViewCtrl_(rootViewCtrl_);
    if (!window_ || !ReminderAlertSettings::facebookAlertShowAgain() || !alert->canShowFacebookAlert())
        return false;
    window_->presentOverlay(alert->showPopup());
    return true;
}
