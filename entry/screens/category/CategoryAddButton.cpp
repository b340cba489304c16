#include "entry/screens/category/CategoryAddButton.h"

#include "platform/base/Localization.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "interface/AppThemeConfig.h"

namespace {

constexpr double kAddIconSide = 22;

} // namespace

CategoryAddButton::CategoryAddButton(std::function<void()> tapped)
    : button_(std::make_shared<ui::Button>(ui::ButtonType::Custom))
    , addButtonImgView_(std::make_shared<ui::ImageView>())
    , addButtonLabel_(std::make_shared<ui::Label>())
{
    layer().setCornerRadius(kHeight / 2);
    layer().setShadowColor(ui::Color::black());
    layer().setShadowOffset({ 0, 3 });
    layer().setShadowRadius(6);
    layer().setShadowOpacity(0.15);
    auto plus = ui::Image::named("addBtnIcon");
    addButtonImgView_->setImage(plus ? plus->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr);
    addButtonImgView_->setUserInteractionEnabled(false);
    addButtonLabel_->setFont(ui::Font::named("Avenir-Heavy", 16));
    addButtonLabel_->setText(base::L("New Category"));
    addButtonLabel_->setUserInteractionEnabled(false);
    button_->setAccessibilityIdentifier("CategoryAddButton");
    button_->setAccessibilityLabel(base::L("New Category"));
    button_->addAction([tapped = std::move(tapped)](ui::Control&) { tapped(); }, ui::ControlEvents::TouchUpInside);
    addSubview(addButtonImgView_);
    addSubview(addButtonLabel_);
    addSubview(button_);
    setColors();
}

void CategoryAddButton::setColors()
{
    auto theme = AppThemeConfig::instance().getTheme();
    setBackgroundColor(theme->fg_color_set_.theme_font_color_);
    addButtonImgView_->setTintColor(theme->bg_color_set_.text_bg_color_);
    addButtonLabel_->setTextColor(theme->bg_color_set_.text_bg_color_);
}

std::string CategoryAddButton::text() const
{
    return addButtonLabel_->text();
}

void CategoryAddButton::followScrollOffset(double offsetY)
{
    bool wide = offsetY <= 0;
    addButtonLabel_->setText(wide ? base::L("New Category") : std::string());
    double target = wide ? kWideWidth : kNarrowWidth;
    if (target == width_)
        return;
    width_ = target;
    ui::Animator::animateWithDuration(0.1, [this] { setNeedsLayout(); });
}

void CategoryAddButton::layoutSubviews()
{
    auto size = bounds().size;
    button_->setFrame(bounds());
    addButtonImgView_->setFrame(
        { { (kNarrowWidth - kAddIconSide) / 2, (size.height - kAddIconSide) / 2 }, { kAddIconSide, kAddIconSide } });
    addButtonLabel_->setFrame(
        { { kNarrowWidth - 4, 0 }, { std::max(0.0, size.width - kNarrowWidth - 8), size.height } });
}
