#include "shell/VlxNavBarBottomLine.h"

#include "shell/AppThemeConfig.h"

VlxNavBarBottomLine::VlxNavBarBottomLine(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.text_bg_color_);
}
