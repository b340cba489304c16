#include "interface/VlxNavBarBottomLine.h"

#include "interface/AppThemeConfig.h"

VlxNavBarBottomLine::VlxNavBarBottomLine(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.text_bg_color_);
}
