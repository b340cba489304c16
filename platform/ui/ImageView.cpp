#include "platform/ui/ImageView.h"

#include <algorithm>

#include "platform/gfx/Context.h"

namespace ui {

namespace {
    // How dark a pressed custom button's image gets: black drawn over its shape at this alpha.
    constexpr double kPressedDarkening = 0.3;
}

Rect placeContent(Size natural, const Rect& box, ContentMode mode)
{
    if (natural.width <= 0 || natural.height <= 0)
        return {};
    double w = natural.width;
    double h = natural.height;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return box;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        double sx = box.width() / w;
        double sy = box.height() / h;
        double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        w *= s;
        h *= s;
        return Rect(box.midX() - w / 2, box.midY() - h / 2, w, h);
    }
    default:
        break;
    }
    double x = box.midX() - w / 2;
    double y = box.midY() - h / 2;
    if (mode == ContentMode::Left || mode == ContentMode::TopLeft || mode == ContentMode::BottomLeft)
        x = box.minX();
    if (mode == ContentMode::Right || mode == ContentMode::TopRight || mode == ContentMode::BottomRight)
        x = box.maxX() - w;
    if (mode == ContentMode::Top || mode == ContentMode::TopLeft || mode == ContentMode::TopRight)
        y = box.minY();
    if (mode == ContentMode::Bottom || mode == ContentMode::BottomLeft || mode == ContentMode::BottomRight)
        y = box.maxY() - h;
    return Rect(x, y, w, h);
}

ImageView::ImageView(const Rect& frame)
    : View(frame)
{
    setUserInteractionEnabled(false);
}

ImageView::ImageView(std::shared_ptr<Image> image)
    : ImageView(Rect({ 0, 0 }, image ? image->size() : Size {}))
{
    image_ = std::move(image);
}

void ImageView::setImage(std::shared_ptr<Image> image)
{
    if (image == image_)
        return;
    image_ = std::move(image);
    if (auto* parent = superview())
        parent->setNeedsLayout();
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(std::shared_ptr<Image> image)
{
    if (image == highlightedImage_)
        return;
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted)
{
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

const std::shared_ptr<Image>& ImageView::currentImage() const
{
    return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

Rect ImageView::imageRect() const
{
    const auto& image = currentImage();
    return image ? placeContent(image->size(), bounds(), contentMode()) : Rect {};
}

Size ImageView::sizeThatFits(Size) const
{
    return image_ ? image_->size() : Size {};
}

void ImageView::draw(gfx::Context& context, const Rect&)
{
    const auto& image = currentImage();
    if (!image)
        return;
    Rect rect = imageRect();
    bool isTemplate = image->renderingMode() == ImageRenderingMode::AlwaysTemplate;
    // Content beyond the bounds shows unless the view clips to its bounds, as for any view.
    image->draw(context, rect, isTemplate ? std::optional<Color>(tintColor()) : std::nullopt);
    if (darkened_)
        image->draw(context, rect, Color::black(), kPressedDarkening);
}

} // namespace ui
