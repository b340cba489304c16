#include "reports/ReportViewCtrl.h"

#include "platform/base/Localization.h"
#include "platform/ui/View.h"
#include "interface/AppThemeConfig.h"

ReportViewCtrl::ReportViewCtrl()
{
    setTitle(base::L("Reports"));
}

void ReportViewCtrl::viewDidLoad()
{
    view()->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
}
