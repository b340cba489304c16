#include "history/screens/DashboardHomeViewCtrl.h"

#include "platform/base/Localization.h"
#include "platform/ui/View.h"
#include "interface/AppThemeConfig.h"

DashboardHomeViewCtrl::DashboardHomeViewCtrl()
{
    setTitle(base::L("Home"));
}

void DashboardHomeViewCtrl::viewDidLoad()
{
    view()->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
}
