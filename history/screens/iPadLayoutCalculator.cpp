#include "history/screens/iPadLayoutCalculator.h"

#include "history/screens/ScreenMetrics.h"

namespace {

constexpr float kRowRaise = 50;

} // namespace

iPadLayoutCalculator::iPadLayoutCalculator()
{
    const auto metrics = ScreenMetrics::current();
    setAccountImage(metrics.width);
    setButtonPosition(metrics.height, metrics.bottomInset);
}

void iPadLayoutCalculator::setButtonPosition(float screenHeight, float bottomInset)
{
    const float pagesBottom = imageHeight() + kTopMargin;
    const float y = (pagesBottom - kRowRaise) + (screenHeight - pagesBottom - kButtonHeight) / 2 - bottomInset;
    layoutData_.income_y_ = y;
    layoutData_.expense_y_ = y;
}
