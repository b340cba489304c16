#include "interface/CustomThemes.h"

#include "platform/ui/Appearance.h"
#include "platform/ui/Font.h"
#include "platform/ui/KeyboardFocus.h"

#include "interface/AppThemeConfig.h"
#include "interface/HexColor.h"
#include "interface/TextContrast.h"

namespace {

// A destructive action's red, darker on light cards and lighter on dark ones so that it reads on both.
const ui::Color kDarkDestructive = ui::Color::fromRGBA8(200, 0, 20);
const ui::Color kLightDestructive = ui::Color::fromRGBA8(255, 110, 100);

} // namespace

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
    const auto selectedTint = config.isDarkThemeSelected() ? hexColor("666666") : bg.text_bg_color_;
    segments.selectedSegmentTintColor = selectedTint;
    segments.normalTitleTextAttributes = { fg.text_font_color_, ui::Font::named("Avenir-Book", 17) };
    segments.selectedTitleTextAttributes
        = { readableTextColor(selectedTint, fg.theme_font_color_), ui::Font::named("Avenir-Medium", 17) };

    // The platform's own light controls (search fields, alerts, action sheets) in the theme's colours.
    auto& search = ui::Appearance::searchBar();
    // On dark themes the band around the field is the theme's too, not the platform's white one.
    search.barTintColor = config.isDarkThemeSelected() ? std::optional(bg.text_bg_color_) : std::nullopt;
    // Light themes keep the platform's grey field, which stands out from a light bar.
    search.searchFieldBackgroundColor = config.isDarkThemeSelected() ? std::optional(bg.popup_bg_color_) : std::nullopt;
    search.textColor = fg.text_font_color_;
    search.placeholderColor = fg.detail_text_font_color_;
    auto& alert = ui::Appearance::alert();
    alert.backgroundColor = bg.popup_bg_color_;
    alert.textColor = fg.text_font_color_;
    alert.tintColor = readableTextColor(bg.popup_bg_color_, fg.theme_font_color_);
    alert.destructiveColor = readableTextColor(
        bg.popup_bg_color_, relativeLuminance(bg.popup_bg_color_) > 0.5 ? kDarkDestructive : kLightDestructive);
    // An alert's text field (a transfer's comment) is the theme's field, not the platform's white one.
    alert.fieldBackgroundColor = bg.text_bg_color_;
    alert.fieldTextColor = fg.text_font_color_;

    // Picker wheels and the on-screen keypad in the theme's shade, light rows and keys on dark themes.
    const auto style = config.isDarkThemeSelected() ? ui::UserInterfaceStyle::Dark : ui::UserInterfaceStyle::Light;
    ui::Appearance::picker().userInterfaceStyle = style;
    ui::Appearance::keypad().userInterfaceStyle = style;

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
    // Section titles the tables draw themselves stand on the screens' background.
    ui::Appearance::tableView().sectionTitleColor
        = readableTextColor(bg.non_text_bg_color_, fg.detail_text_font_color_);

    // The keyboard's focus ring in the theme's accent where that reads on the screens, the bars and
    // the popups; else in its text colour, else in black or white.
    ui::KeyboardFocus::setRingColor(ringColor({ bg.non_text_bg_color_, bg.text_bg_color_, bg.popup_bg_color_ },
        { fg.theme_font_color_, fg.text_font_color_ }));

    // The bars, titles and controls already on screen follow the new theme at once.
    ui::Appearance::didChange();
}
