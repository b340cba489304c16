#include "interface/SegmentedControlCommon.h"

#include "platform/ui/Font.h"
#include "platform/ui/SegmentedControl.h"

#include "interface/AppThemeConfig.h"
#include "interface/TextContrast.h"

namespace {

constexpr double kTitleSize = 13;

} // namespace

void ensureiOS12Style(ui::SegmentedControl& control)
{
    const ui::Color tint = control.tintColor();
    const auto font = ui::Font::systemFontOfSize(kTitleSize);
    control.setSelectedSegmentTintColor(tint);
    // The other titles on the card colour (not the see-through grey track, which left the tint
    // unreadable on light screens), in the tint as far as it reads there.
    const auto& backgrounds = AppThemeConfig::instance().getTheme()->bg_color_set_;
    control.setBackgroundColor(backgrounds.text_bg_color_);
    control.setTitleTextAttributes(
        { readableTextColor(backgrounds.text_bg_color_, tint), font }, ui::ControlState::Normal);
    // The chosen title sits on the tint itself: in the colour of the cards where that reads there.
    control.setTitleTextAttributes(
        { readableTextColor(tint, backgrounds.text_bg_color_), font }, ui::ControlState::Selected);
    control.layer().setBorderWidth(1);
    control.layer().setBorderColor(tint);
}
