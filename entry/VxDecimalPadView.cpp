#include "entry/VxDecimalPadView.h"

#include <string>

#include "entry/DecimalTypingRule.h"
#include "entry/detail/DecimalPadKeys.h"
#include "interface/AppThemeConfig.h"
#include "interface/ColorImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kStripGrey = 230 / 255.0;
constexpr double kHighlightGrey = 235 / 255.0;
constexpr double kTitleGrey = 0.6;

} // namespace

std::shared_ptr<ui::Image> VxDecimalPadView::imageWithColor(ui::Color color)
{
    return ::imageWithColor(color);
}

VxDecimalPadView::VxDecimalPadView(const ui::Rect& frame)
    : ui::View(frame)
{
    double width = frame.size.width;
    strip_ = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { width, kStripHeight } });
    strip_->setBackgroundColor(ui::Color::withWhite(kStripGrey));
    addSubview(strip_);

    auto theme = AppThemeConfig::instance().getTheme();
    for (int i = 1; i <= 12; ++i) {
        int column = (i - 1) % 3;
        int row = (i - 1) / 3;
        auto key = std::make_shared<ui::Button>(ui::ButtonType::Custom,
            ui::Rect { { width * column / 3 + column + 1, kRowPitch * row + 1 }, { width / 3, kKeyHeight } });
        auto [tag, title] = decimalpad::keyAt(i);
        if (tag == DecimalTypingRule::kPointTag) {
            key->setImage(ui::Image::named("period.png"));
            key->setImage(ui::Image::named("period_hover.png"), ui::ControlState::Highlighted);
        } else if (tag == DecimalTypingRule::kBackspaceTag) {
            if (auto image = decimalpad::backspaceImage())
                key->setImage(image);
        }
        key->setTitle(title);
        key->setTag(tag);
        key->setAccessibilityIdentifier("VxDecimalPadView." + std::to_string(tag));
        key->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
        key->setBackgroundImage(imageWithColor(ui::Color::withWhite(kHighlightGrey)), ui::ControlState::Highlighted);
        key->titleLabel().setFont(ui::Font::named("Avenir-Book", 22));
        key->setTitleColor(ui::Color::withWhite(kTitleGrey));
        key->setTitleColor(ui::Color::withWhite(kTitleGrey), ui::ControlState::Highlighted);
        key->setTintColor(ui::Color::withWhite(kTitleGrey));
        key->addAction(
            [this](ui::Control& sender) {
                if (auto delegate = delegate_.lock())
                    delegate->decimalPadDidButtonClicked(static_cast<ui::Button&>(sender));
            },
            ui::ControlEvents::TouchUpInside);
        addSubview(key);
        keys_.push_back(std::move(key));
    }
}
