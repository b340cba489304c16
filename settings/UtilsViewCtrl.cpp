#include "settings/UtilsViewCtrl.h"

#include "platform/base/Localization.h"
#include "platform/ui/View.h"
#include "interface/AppThemeConfig.h"

UtilsViewCtrl::UtilsViewCtrl()
{
    setTitle(base::L("Utilities"));
}

void UtilsViewCtrl::viewDidLoad()
{
    view()->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
}
