#include "platform/ui/Toolbar.h"

#include "platform/gfx/Context.h"
#include "platform/ui/Chrome.h"

namespace ui {
namespace {

    constexpr double kToolbarEdgeMargin = 8;

} // namespace

Toolbar::Toolbar(const Rect& frame)
    : View(frame)
{
}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items)
{
    for (auto& item : items_)
        item->removeFromSuperview();
    items_ = std::move(items);
    for (auto& item : items_)
        addSubview(item);
    setNeedsLayout();
}

void Toolbar::setBarTintColor(std::optional<Color> color)
{
    if (color == barTintColor_)
        return;
    barTintColor_ = color;
    setNeedsDisplay();
}

void Toolbar::layoutSubviews()
{
    Rect b = bounds();
    double fixed = 0;
    int flexible = 0;
    for (const auto& item : items_) {
        if (item->isFlexibleSpace())
            ++flexible;
        else
            fixed += item->sizeThatFits({ 0, b.height() }).width;
    }
    double share = flexible > 0 ? std::max(0.0, b.width() - 2 * kToolbarEdgeMargin - fixed) / flexible : 0;
    double x = b.x() + kToolbarEdgeMargin;
    for (const auto& item : items_) {
        double width = item->isFlexibleSpace() ? share : item->sizeThatFits({ 0, b.height() }).width;
        double height = item->customView() ? item->customView()->frame().height() : b.height();
        height = std::min(height, b.height());
        item->setFrame(Rect(x, b.midY() - height / 2, width, height));
        x += width;
    }
}

void Toolbar::draw(gfx::Context& context, const Rect&)
{
    Rect b = bounds();
    context.fillRect(b, barTintColor_.value_or(kDefaultBarColor));
    context.fillRect(Rect(b.x(), b.y(), b.width(), chrome::kHairline), chrome::kSeparatorColor);
}

} // namespace ui
