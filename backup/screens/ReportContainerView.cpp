#include "backup/screens/ReportContainerView.h"

#include <algorithm>

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "interface/AppThemeConfig.h"

namespace {

// The row's own measures: the icon 15 points in, the title after it.
constexpr double kIconX = 15;
constexpr double kIconSize = 25;
constexpr double kTitleX = 55;

} // namespace

ReportContainerView::ReportContainerView(const ui::Rect& frame)
    : ui::View(frame)
    , containerView_(std::make_shared<ui::View>(ui::Rect { { 0, 0 }, frame.size }))
    , iconImageView_(std::make_shared<ui::ImageView>())
    , containerLbl_(std::make_shared<ui::Label>())
{
    auto theme = AppThemeConfig::instance().getTheme();
    containerView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    iconImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    iconImageView_->setTintColor(theme->fg_color_set_.theme_font_color_);
    containerLbl_->setFont(ui::Font::named("Avenir-Medium", 16));
    containerLbl_->setTextColor(theme->fg_color_set_.text_font_color_);
    containerView_->addSubview(iconImageView_);
    containerView_->addSubview(containerLbl_);
    addSubview(containerView_);
}

void ReportContainerView::setContainerImage(std::shared_ptr<ui::Image> image, const std::string& label)
{
    iconImageView_->setImage(std::move(image));
    containerLbl_->setText(label);
}

void ReportContainerView::layoutSubviews()
{
    auto size = bounds().size;
    containerView_->setFrame(bounds());
    iconImageView_->setFrame({ { kIconX, (size.height - kIconSize) / 2 }, { kIconSize, kIconSize } });
    containerLbl_->setFrame({ { kTitleX, 0 }, { std::max(0.0, size.width - kTitleX), size.height } });
}
