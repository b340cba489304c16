#include "settings/SecurityViewController.h"

#include "platform/base/Localization.h"
#include "platform/ui/View.h"
#include "interface/AppThemeConfig.h"

SecurityViewController::SecurityViewController()
{
    setTitle(base::L("Security"));
}

void SecurityViewController::viewDidLoad()
{
    view()->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
}
