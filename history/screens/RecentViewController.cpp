#include "history/screens/RecentViewController.h"

#include "platform/base/Localization.h"
#include "platform/ui/View.h"
#include "interface/AppThemeConfig.h"

RecentViewController::RecentViewController()
{
    setTitle(base::L("Recent"));
}

void RecentViewController::viewDidLoad()
{
    view()->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
}
