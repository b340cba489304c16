#include "interface/accounts/AccountScreenParts.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include "interface/AppThemeConfig.h"

namespace accountparts {

std::shared_ptr<AppTheme> theme()
{
    return AppThemeConfig::instance().getTheme();
}

PopupFrame addPopupFrame(ui::View& popup, double cornerRadius, double titleSize)
{
    PopupFrame parts;
    parts.cover = std::make_shared<ui::View>();
    popup.addSubview(parts.cover);
    parts.card = std::make_shared<ui::View>();
    parts.card->setClipsToBounds(true);
    if (cornerRadius > 0)
        parts.card->layer().setCornerRadius(cornerRadius);
    popup.addSubview(parts.card);
    parts.titleBar = std::make_shared<ui::View>();
    // Its buttons fill its height: their rings are kept inside the bar, not across its edge.
    parts.titleBar->setClipsToBounds(true);
    parts.card->addSubview(parts.titleBar);
    parts.title = std::make_shared<ui::Label>();
    parts.title->setFont(ui::Font::named("Avenir-Heavy", titleSize));
    parts.title->setTextAlignment(gfx::TextAlignment::Center);
    parts.titleBar->addSubview(parts.title);
    return parts;
}

ui::Color popupBackdrop()
{
    return AppThemeConfig::instance().isDarkThemeSelected() ? ui::Color::withWhite(0.2, 0.7)
                                                            : theme()->fg_color_set_.text_font_color_.withAlpha(0.7);
}

std::shared_ptr<ui::Button> makeTextButton(const std::string& title, const char* font, double size,
    const std::string& identifier, std::function<void()> tapped)
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setTitle(title);
    button->titleLabel().setFont(ui::Font::named(font, size));
    if (!identifier.empty())
        button->setAccessibilityIdentifier(identifier);
    button->addAction(
        [tapped = std::move(tapped)](ui::Control&) {
            if (tapped)
                tapped();
        },
        ui::ControlEvents::TouchUpInside);
    return button;
}

} // namespace accountparts
