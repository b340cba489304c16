#include "interface/SegmentedControlCommon.h"

#include "platform/ui/Font.h"
#include "platform/ui/SegmentedControl.h"

namespace {

constexpr double kTitleSize = 13;

} // namespace

void ensureiOS12Style(ui::SegmentedControl& control)
{
    const ui::Color tint = control.tintColor();
    control.setSelectedSegmentTintColor(tint);
    control.setTitleTextAttributes({ tint, ui::Font::systemFontOfSize(kTitleSize) }, ui::ControlState::Normal);
    control.layer().setBorderWidth(1);
    control.layer().setBorderColor(tint);
}
