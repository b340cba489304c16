#include "interface/NoResultsLabel.h"

#include "platform/base/Localization.h"
#include "platform/ui/Font.h"

#include "interface/AppThemeConfig.h"

NoResultsLabel::NoResultsLabel()
{
    setText(base::L("No results"));
    setTextAlignment(ui::TextAlignment::Center);
    setFont(ui::Font::named("Avenir-Medium", 17));
    setAccessibilityIdentifier("NoResults");
    setColors();
}

void NoResultsLabel::setColors()
{
    setTextColor(AppThemeConfig::instance().getTheme()->fg_color_set_.detail_text_font_color_);
}
