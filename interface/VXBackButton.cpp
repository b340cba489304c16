#include "interface/VXBackButton.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "interface/AppThemeConfig.h"

VXBackButton::VXBackButton(const ui::Rect& frame, const std::string& title)
    : ui::Button(ui::ButtonType::Custom, frame)
{
    const auto accent = AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_;
    const double height = frame.size.height;
    const double width = frame.size.width;

    backImageView_ = std::make_shared<ui::ImageView>();
    if (auto arrow = ui::Image::named("back"))
        backImageView_->setImage(arrow->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    const ui::Size arrowSize = backImageView_->image() ? backImageView_->image()->size() : ui::Size {};
    backImageView_->setFrame({ { kArrowX, (height - arrowSize.height) / 2 }, arrowSize });
    backImageView_->setTintColor(accent);
    backImageView_->setUserInteractionEnabled(false);
    addSubview(backImageView_);

    const double titleX = kArrowX + arrowSize.width + kTitleGap;
    backBtnLbl_ = std::make_shared<ui::Label>(ui::Rect { { titleX, 0 }, { width - titleX, height } });
    backBtnLbl_->setFont(ui::Font::named("Avenir-Book", 17));
    backBtnLbl_->setTextColor(accent);
    backBtnLbl_->setText(title);
    backBtnLbl_->setUserInteractionEnabled(false);
    addSubview(backBtnLbl_);
    setAccessibilityLabel(title.empty() ? "Back" : title);
}

void VXBackButton::setBackImgColor(ui::Color color)
{
    backImageView_->setTintColor(color);
}

void VXBackButton::setLabelColor(ui::Color color)
{
    backBtnLbl_->setTextColor(color);
}
