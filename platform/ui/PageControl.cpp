#include "platform/ui/PageControl.h"

#include <algorithm>

#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "platform/ui/Touch.h"

namespace ui {
namespace {

    constexpr double kDot = 7;
    constexpr double kSpacing = 9;
    constexpr double kPageControlHeight = 37;
    constexpr Color kDotColor = Color::withWhite(1, 0.3);

} // namespace

PageControl::PageControl(const Rect& frame)
    : Control(frame)
    , pageIndicatorTintColor_(kDotColor)
    , currentPageIndicatorTintColor_(Color::white())
{
}

void PageControl::setNumberOfPages(int pages)
{
    pages = std::max(0, pages);
    if (pages == numberOfPages_)
        return;
    numberOfPages_ = pages;
    currentPage_ = std::clamp(currentPage_, 0, std::max(0, numberOfPages_ - 1));
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page)
{
    page = std::clamp(page, 0, std::max(0, numberOfPages_ - 1));
    if (page == currentPage_)
        return;
    currentPage_ = page;
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    if (hides == hidesForSinglePage_)
        return;
    hidesForSinglePage_ = hides;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(std::optional<Color> color)
{
    Color tint = color.value_or(kDotColor);
    if (tint == pageIndicatorTintColor_)
        return;
    pageIndicatorTintColor_ = tint;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(std::optional<Color> color)
{
    Color tint = color.value_or(Color::white());
    if (tint == currentPageIndicatorTintColor_)
        return;
    currentPageIndicatorTintColor_ = tint;
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int pages)
{
    if (pages <= 0)
        return { 0, kPageControlHeight };
    return { pages * kDot + (pages - 1) * kSpacing, kPageControlHeight };
}

Size PageControl::sizeThatFits(Size) const
{
    return sizeForNumberOfPages(numberOfPages_);
}

Rect PageControl::dotRect(int page) const
{
    Size all = sizeForNumberOfPages(numberOfPages_);
    Rect b = bounds();
    double x = b.midX() - all.width / 2 + page * (kDot + kSpacing);
    return Rect(x, b.midY() - kDot / 2, kDot, kDot);
}

void PageControl::draw(gfx::Context& context, const Rect&)
{
    if (hidesForSinglePage_ && numberOfPages_ <= 1)
        return;
    for (int page = 0; page < numberOfPages_; ++page) {
        Color color = page == currentPage_ ? currentPageIndicatorTintColor_ : pageIndicatorTintColor_;
        context.fillPath(gfx::Path::oval(dotRect(page)), color);
    }
}

void PageControl::endTracking(const Touch* touch)
{
    if (!touch || !isTouchInside() || numberOfPages_ <= 1)
        return;
    double x = touch->locationInView(this).x;
    Rect current = dotRect(currentPage_);
    int page = x >= current.maxX() ? currentPage_ + 1 : x < current.minX() ? currentPage_ - 1 : currentPage_;
    page = std::clamp(page, 0, numberOfPages_ - 1);
    if (page == currentPage_)
        return;
    currentPage_ = page;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvents::ValueChanged);
}

} // namespace ui
