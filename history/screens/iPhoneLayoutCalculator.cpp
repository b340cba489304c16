#include "history/screens/iPhoneLayoutCalculator.h"

#include "platform/ui/Image.h"

#include "history/screens/ScreenMetrics.h"

namespace {

constexpr float kRowLift = 70; // room between the buttons and the bottom edge

} // namespace

iPhoneLayoutCalculator::iPhoneLayoutCalculator()
{
    const auto metrics = ScreenMetrics::current();
    setAccountImage(metrics.width);
    if (layoutData_.account_image_)
        layoutData_.account_image_
            = layoutData_.account_image_->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate);
    setButtonPosition(metrics.height, metrics.bottomInset);
}

void iPhoneLayoutCalculator::setButtonPosition(float screenHeight, float bottomInset)
{
    const float y = screenHeight - kButtonHeight - bottomInset - kRowLift;
    layoutData_.income_y_ = y;
    layoutData_.expense_y_ = y;
}
