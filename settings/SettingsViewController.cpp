#include "settings/SettingsViewController.h"

#include "platform/base/Localization.h"
#include "platform/ui/View.h"
#include "interface/AppThemeConfig.h"

SettingsViewController::SettingsViewController()
{
    setTitle(base::L("Settings"));
}

void SettingsViewController::viewDidLoad()
{
    view()->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
}
