#include "interface/keypads/detail/DecimalPadKeys.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include "entry/DecimalTypingRule.h"
#include "interface/AppThemeConfig.h"
#include "interface/ColorImage.h"
#include "interface/TextContrast.h"

namespace decimalpad {

Key keyAt(int position)
{
    switch (position) {
    case 10:
        return { DecimalTypingRule::kPointTag, {} };
    case 11:
        return { 0, "0" };
    case 12:
        return { DecimalTypingRule::kBackspaceTag, {} };
    default:
        return { position, std::to_string(position) };
    }
}

std::shared_ptr<ui::Button> makeKey(
    int position, const ui::Rect& frame, const std::string& prefix, ui::Color highlight, ui::Color text)
{
    auto theme = AppThemeConfig::instance().getTheme();
    auto key = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
    auto [tag, title] = keyAt(position);
    if (tag == DecimalTypingRule::kBackspaceTag) {
        if (auto image = backspaceImage())
            key->setImage(image);
    }
    key->setTitle(title);
    key->setTag(tag);
    key->setAccessibilityIdentifier(prefix + "." + std::to_string(tag));
    const auto fill = theme->bg_color_set_.text_bg_color_;
    key->setBackgroundColor(fill);
    key->setBackgroundImage(imageWithColor(highlight), ui::ControlState::Highlighted);
    key->titleLabel().setFont(ui::Font::named("Avenir-Book", 22));
    // The pad's grey, as dark (or light) as the key's fill needs for its digit to read.
    key->setTitleColor(readableTextColor(fill, text));
    key->setTitleColor(readableTextColor(highlight, text), ui::ControlState::Highlighted);
    key->setTintColor(readableTextColor(fill, text));
    return key;
}

std::shared_ptr<ui::Image> backspaceImage()
{
    auto image = ui::Image::named("backspace");
    return image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr;
}

} // namespace decimalpad
