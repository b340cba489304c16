#include "settings/screens/FacebookAlert.h"

#include "platform/base/Clock.h"
#include "platform/base/NoDestructor.h"
#include "platform/ui/Screen.h"

#include "settings/ReminderAlertSettings.h"
#include "settings/screens/FacebookAlertView.h"
#include "settings/screens/FacebookServices.h"

std::shared_ptr<FacebookAlert> FacebookAlert::sharedInstance()
{
    static base::NoDestructor<std::shared_ptr<FacebookAlert>> shared(std::make_shared<FacebookAlert>());
    return *shared;
}

bool FacebookAlert::canShowFacebookAlert()
{
    auto records = ReminderAlertSettings::facebookReminderArray();
    if (!records)
        return false;
    bool show = false;
    for (auto& record : *records) {
        if (record.isFired_)
            continue;
        if (record.fireDate_ < base::Clock::now()) {
            record.isFired_ = true;
            show = true;
        }
        break;
    }
    ReminderAlertSettings::setFacebookReminderArray(*records);
    return show;
}

std::shared_ptr<ui::View> FacebookAlert::showPopup()
{
    fbAlertView = std::make_shared<FacebookAlertView>(ui::Screen::main().bounds());
    fbAlertView->setDelegate(weak_from_this());
    fbAlertView->openViewWithAnimation(true);
    return fbAlertView;
}

void FacebookAlert::didShareBtnTapped()
{
    FacebookServices services;
    services.setRootViewCtrl_(rootViewCtrl_);
    (void)services.shareFacebook();
    if (fbAlertView)
        fbAlertView->close();
}
