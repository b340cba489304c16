#include "interface/keypads/VXiPadDecimalPadView.h"

#include <string>

#include "platform/base/Localization.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include "entry/DecimalTypingRule.h"
#include "interface/AppThemeConfig.h"
#include "interface/TextContrast.h"
#include "interface/keypads/detail/DecimalPadKeys.h"

namespace {

constexpr double kPadWidthFactor = 0.7;
constexpr double kPadTopMargin = 24;
constexpr double kKeyAreaHeight = 227;
constexpr double kDoneWidth = 80;
constexpr double kSpringSeconds = 0.5;

} // namespace

std::shared_ptr<VXiPadDecimalPadView> VXiPadDecimalPadView::create(
    const ui::Rect& frame, bool isiPhone, std::weak_ptr<VXDecimalPadDelegate> delegate)
{
    auto pad = std::make_shared<VXiPadDecimalPadView>(frame, isiPhone, std::move(delegate));
    pad->openInAnimation();
    return pad;
}

VXiPadDecimalPadView::VXiPadDecimalPadView(
    const ui::Rect& frame, bool isiPhone, std::weak_ptr<VXDecimalPadDelegate> delegate)
    : ui::View(frame)
    , delegate_(std::move(delegate))
{
    auto theme = AppThemeConfig::instance().getTheme();
    auto text = theme->fg_color_set_.text_font_color_;
    setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    layer().setBorderWidth(0.33);
    layer().setBorderColor(theme->bg_color_set_.text_bg_color_);

    double factor = isiPhone ? 1.0 : kPadWidthFactor;
    double top = isiPhone ? 0.0 : kPadTopMargin;
    double width = frame.size.width * factor;
    double left = (frame.size.width - width) / 2;
    bar_ = std::make_shared<ui::View>(ui::Rect { { left, top }, { width, kBarHeight } });
    bar_->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    addSubview(bar_);
    keyArea_ = std::make_shared<ui::View>(ui::Rect { { left, top + kBarHeight }, { width, kKeyAreaHeight } });
    keyArea_->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    addSubview(keyArea_);

    doneButton_ = std::make_shared<ui::Button>(
        ui::ButtonType::Custom, ui::Rect { { width - kDoneWidth, 0 }, { kDoneWidth, kBarHeight } });
    doneButton_->setTitle(base::L("Done"));
    doneButton_->titleLabel().setFont(ui::Font::named("Avenir-Medium", 17));
    // Readable on the pad's bar and on the screen's fill behind it, whichever shows.
    doneButton_->setTitleColor(readableTextColor(theme->bg_color_set_.text_bg_color_,
        readableTextColor(theme->bg_color_set_.non_text_bg_color_, theme->fg_color_set_.theme_font_color_)));
    doneButton_->setAccessibilityIdentifier("VXiPadDecimalPadView.Done");
    doneButton_->addAction([this](ui::Control&) { doneBtnTapped(); }, ui::ControlEvents::TouchUpInside);
    bar_->addSubview(doneButton_);

    double keyWidth = (width - 3) / 3;
    for (int i = 1; i <= 12; ++i) {
        int column = (i - 1) % 3;
        int row = (i - 1) / 3;
        auto key = decimalpad::makeKey(i,
            ui::Rect { { column * keyWidth + column + 1, row * kKeyHeight + row + 1 }, { keyWidth, kKeyHeight } },
            "VXiPadDecimalPadView", theme->bg_color_set_.non_text_bg_color_, text);
        if (key->tag() == DecimalTypingRule::kPointTag) {
            if (auto image = ui::Image::named("period.png")) {
                image = image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate);
                key->setImage(image);
                key->setImage(image, ui::ControlState::Highlighted);
            }
        }
        key->addAction(
            [this](ui::Control& sender) {
                if (auto receiver = delegate_.lock())
                    receiver->decimalPadDidButtonClicked(static_cast<ui::Button&>(sender));
            },
            ui::ControlEvents::TouchUpInside);
        keyArea_->addSubview(key);
        keys_.push_back(std::move(key));
    }
}

void VXiPadDecimalPadView::openInAnimation()
{
    setAlpha(0);
    ui::Animator::animateWithDurationUsingSpring(
        kSpringSeconds, 0, 1.0, 1.0, ui::AnimationOptions::None, [this] { setAlpha(1); });
}

void VXiPadDecimalPadView::closeInAnimation()
{
    auto self = std::static_pointer_cast<ui::View>(shared_from_this());
    ui::Animator::animateWithDurationUsingSpring(
        kSpringSeconds, 0, 1.0, 1.0, ui::AnimationOptions::None, [this] { setAlpha(0); },
        [self](bool) { self->removeFromSuperview(); });
}
