#pragma once

#include <memory>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace ui {

// Shows an image placed by the view's content mode (scale to fill by default). A template image
// (rendering mode AlwaysTemplate) is painted in the tint colour; any other in its own colours.
// While highlighted the highlighted image shows, when there is one. Takes no touches by default.
// Main thread only.
class ImageView : public View {
public:
    explicit ImageView(const Rect& frame = {});
    explicit ImageView(std::shared_ptr<Image> image);

    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    const std::shared_ptr<Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<Image> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    // The image shown now: the highlighted one while highlighted (if any), else the image.
    const std::shared_ptr<Image>& currentImage() const;
    // Where the current image is drawn in the bounds, by the content mode. Empty without an image.
    Rect imageRect() const;

    // The image's size (zero without one).
    Size sizeThatFits(Size size) const override;
    void draw(gfx::Context& context, const Rect& dirty) override;

protected:
    void tintColorDidChange() override { setNeedsDisplay(); }
    // An image placed by its content mode may be larger than the bounds.
    Rect drawingArea() const override { return bounds().unionWith(imageRect()); }

private:
    friend class Button;

    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> highlightedImage_;
    bool highlighted_ = false;
    bool darkened_ = false; // a pressed custom button darkens its image
};

// Where content of `natural` size goes in `box` under `mode`. Shared by views that place images.
Rect placeContent(Size natural, const Rect& box, ContentMode mode);

} // namespace ui
