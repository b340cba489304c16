#include "interface/popups/BottomControl.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include "interface/AppThemeConfig.h"
#include "interface/TextContrast.h"

namespace bottomcontrol {

namespace {

    // How much brighter than the theme's text background a control is drawn under a dark theme.
    constexpr double kDarkLift = 0.1;

} // namespace

ui::Color color()
{
    auto& config = AppThemeConfig::instance();
    auto color = config.getTheme()->bg_color_set_.text_bg_color_;
    if (!config.isDarkThemeSelected())
        return color;
    double brightness = std::max({ color.r, color.g, color.b });
    if (brightness <= 0)
        return ui::Color::withWhite(kDarkLift, color.a);
    return color.adjustedBrightness(std::min(1.0, brightness + kDarkLift) / brightness);
}

std::shared_ptr<ui::Button> make(const std::string& title, const std::string& identifier)
{
    auto theme = AppThemeConfig::instance().getTheme();
    auto control = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    control->setTitle(title);
    control->setAccessibilityIdentifier(identifier);
    control->titleLabel().setFont(ui::Font::named("Avenir-Medium", 18));
    control->layer().setCornerRadius(kHeight / 2);
    control->layer().setShadowColor(ui::Color::black());
    control->layer().setShadowOpacity(0.1);
    control->layer().setShadowOffset({ 0, 2.5 });
    control->layer().setShadowRadius(5);
    control->setBackgroundColor(color());
    control->setTitleColor(readableTextColor(color(), theme->fg_color_set_.theme_font_color_));
    return control;
}

} // namespace bottomcontrol
