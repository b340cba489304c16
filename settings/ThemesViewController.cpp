#include "settings/ThemesViewController.h"

#include "platform/base/Localization.h"
#include "platform/ui/View.h"
#include "interface/AppThemeConfig.h"

ThemesViewController::ThemesViewController()
{
    setTitle(base::L("App Themes"));
}

void ThemesViewController::viewDidLoad()
{
    view()->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
}
