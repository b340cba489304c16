#include "interface/NavBarTitleLabel.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "interface/AppThemeConfig.h"

namespace {

double keyWindowWidth()
{
    auto& screen = ui::Screen::main();
    if (auto* window = screen.keyWindow())
        return window->bounds().size.width;
    return screen.bounds().size.width;
}

} // namespace

NavBarTitleLabel::NavBarTitleLabel()
    : ui::Label({ { 0, 0 }, { keyWindowWidth(), 44 } })
{
    setTextColor(AppThemeConfig::instance().getTheme()->fg_color_set_.text_font_color_);
    setTextAlignment(ui::TextAlignment::Center);
    setAdjustsFontSizeToFitWidth(true);
    // A long title shrinks only so far that it stays readable, then is cut with "…" at its end.
    setMinimumScaleFactor(kMinimumScaleFactor);
    setFont(ui::Font::named("Avenir-Medium", 20));
}
