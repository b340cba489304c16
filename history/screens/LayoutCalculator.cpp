#include "history/screens/LayoutCalculator.h"

#include <string>

#include "platform/ui/Image.h"

namespace {

std::string accountImageName(float width)
{
    if (width > 306 && width < 355)
        return "AccountImage-306.png";
    if (width > 355 && width < 394)
        return "AccountImage-355.png";
    if (width > 394 && width < 480)
        return "AccountImage-394.png";
    if (width >= 480)
        return "AccountImage-480.png";
    return {};
}

} // namespace

void LayoutCalculator::setAccountImage(float screenWidth)
{
    const auto name = accountImageName(screenWidth);
    layoutData_.account_image_ = name.empty() ? nullptr : ui::Image::named(name);
    const float imageWidth = layoutData_.account_image_ ? float(layoutData_.account_image_->size().width) : 0;
    layoutData_.left_margin_ = (screenWidth - imageWidth) / 2;
    layoutData_.top_margin_ = kTopMargin;
    layoutData_.button_height_ = kButtonHeight;
    layoutData_.income_x_ = 0;
    layoutData_.expense_x_ = screenWidth / 2;
}

float LayoutCalculator::imageHeight() const
{
    return layoutData_.account_image_ ? float(layoutData_.account_image_->size().height) : 0;
}
