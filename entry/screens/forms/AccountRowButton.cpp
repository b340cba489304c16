#include "entry/screens/forms/AccountRowButton.h"

#include "platform/base/Localization.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "interface/AppThemeConfig.h"

AccountRowButton::AccountRowButton(const std::string& identifier)
    : ui::Button(ui::ButtonType::Custom)
{
    setAccessibilityIdentifier(identifier + ".account");
    accountImageView_ = makeIcon("ie_account");
    addSubview(accountImageView_);
    accountTextLabel_ = makeLabel();
    accountTextLabel_->setText(base::L("Account"));
    addSubview(accountTextLabel_);
    accountDetailTextLabel_ = makeLabel();
    accountDetailTextLabel_->setTextAlignment(ui::TextAlignment::Right);
    accountDetailTextLabel_->setAccessibilityIdentifier(identifier + ".accountName");
    addSubview(accountDetailTextLabel_);
}

std::shared_ptr<ui::ImageView> AccountRowButton::makeIcon(const char* name)
{
    auto icon = std::make_shared<ui::ImageView>();
    if (auto image = ui::Image::named(name))
        icon->setImage(image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    icon->setUserInteractionEnabled(false);
    return icon;
}

std::shared_ptr<ui::Label> AccountRowButton::makeLabel()
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::named("Avenir-Medium", 16));
    label->setUserInteractionEnabled(false);
    return label;
}

void AccountRowButton::setAccountName(const std::string& name)
{
    accountDetailTextLabel_->setText(name);
}

void AccountRowButton::setColors()
{
    auto theme = AppThemeConfig::instance().getTheme();
    accountImageView_->setTintColor(theme->fg_color_set_.theme_font_color_);
    setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    accountTextLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    accountDetailTextLabel_->setTextColor(theme->fg_color_set_.theme_font_color_);
}

void AccountRowButton::layoutSubviews()
{
    ui::Button::layoutSubviews();
    auto size = bounds().size;
    accountImageView_->setFrame({ { kInset, (size.height - kIconSize) / 2 }, { kIconSize, kIconSize } });
    double textX = 2 * kInset + kIconSize;
    accountTextLabel_->setFrame({ { textX, 0 }, { size.width / 2 - textX, size.height } });
    accountDetailTextLabel_->setFrame({ { size.width / 2, 0 }, { size.width / 2 - kInset, size.height } });
}
