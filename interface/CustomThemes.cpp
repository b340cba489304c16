#include "interface/CustomThemes.h"

#include "platform/ui/Appearance.h"
#include "platform/ui/Font.h"
#include "interface/AppThemeConfig.h"
#include "interface/HexColor.h"

void CustomThemes::setCustomThemes()
{
    auto& config = AppThemeConfig::instance();
    const auto theme = config.getTheme();
    const auto& fg = theme->fg_color_set_;
    const auto& bg = theme->bg_color_set_;

    auto& bar = ui::Appearance::navigationBar();
    bar.translucent = false;
    bar.backgroundColor = bg.text_bg_color_;
    bar.showsShadow = false;
    bar.titleTextAttributes = { fg.text_font_color_, ui::Font::named("Avenir-Medium", 20) };
    bar.barTintColor = bg.text_bg_color_;
    bar.tintColor = fg.theme_font_color_;
    bar.borderColor = bg.text_bg_color_;

    ui::Appearance::switchControl().onTintColor = fg.theme_font_color_;

    // The text background is too light a selection on dark themes; a mid grey keeps the titles readable.
    auto& segments = ui::Appearance::segmentedControl();
    segments.selectedSegmentTintColor = config.isDarkThemeSelected() ? hexColor("666666") : bg.text_bg_color_;
    segments.normalTitleTextAttributes = { fg.text_font_color_, ui::Font::named("Avenir-Book", 17) };
    segments.selectedTitleTextAttributes = { fg.theme_font_color_, ui::Font::named("Avenir-Medium", 17) };

    ui::Appearance::barButtonItem().normalTitleTextAttributes
        = { fg.text_font_color_, ui::Font::named("Avenir-Book", 15) };

    auto& cell = ui::Appearance::tableViewCell();
    cell.selectedBackgroundColor = theme->common_color_set_.tablecell_highlight_color_;
    cell.textLabelHighlightedTextColor = ui::Color::white();
    cell.textLabelFont = ui::Font::named("Avenir-Medium", 16);
    cell.detailTextLabelHighlightedTextColor = ui::Color::white();
    cell.detailTextLabelFont = ui::Font::named("Avenir-Book", 16);
    cell.backgroundColor = bg.text_bg_color_;

    ui::Appearance::tableView().backgroundColor = ui::Color::clear();

    // The bars, titles and controls already on screen follow the new theme at once.
    ui::Appearance::didChange();
}
