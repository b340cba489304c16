#include "history/screens/HistoryViewController.h"

#include "platform/base/Localization.h"
#include "platform/ui/View.h"
#include "interface/AppThemeConfig.h"

HistoryViewController::HistoryViewController()
{
    setTitle(base::L("History"));
}

void HistoryViewController::viewDidLoad()
{
    view()->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
}
