#include "interface/keypads/VxDecimalPadView.h"

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include "entry/DecimalTypingRule.h"
#include "interface/ColorImage.h"
#include "interface/keypads/detail/DecimalPadKeys.h"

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

    for (int i = 1; i <= 12; ++i) {
        int column = (i - 1) % 3;
        int row = (i - 1) / 3;
        auto key = decimalpad::makeKey(i,
            ui::Rect { { width * column / 3 + column + 1, kRowPitch * row + 1 }, { width / 3, kKeyHeight } },
            "VxDecimalPadView", ui::Color::withWhite(kHighlightGrey), ui::Color::withWhite(kTitleGrey));
        if (key->tag() == DecimalTypingRule::kPointTag) {
            key->setImage(ui::Image::named("period.png"));
            key->setImage(ui::Image::named("period_hover.png"), ui::ControlState::Highlighted);
        }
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
