#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace gfx {
class Bitmap;
class Context;
} // namespace gfx

namespace ui {

enum class ImageRenderingMode {
    Automatic, // the drawing view decides; an image view draws it as it is
    AlwaysOriginal, // its own colours
    AlwaysTemplate, // only its shape, painted in the tint colour
};

// An immutable picture: a PNG (at scale 1, 2 or 3) or a glyph of the icon font, with a size in points and a
// rendering mode. Shared by pointer; every operation is const, so one image may be shown by many views.
// Main thread only (named images are cached without a lock).
class Image {
public:
    // The image called `name` ("rightArrow" or "rightArrow.png"): resources/images/<name>.png, preferring the
    // "@3x" and then "@2x" variant when present, or else the icon-font glyph of that name in ImageTable.cpp.
    // Nothing when neither exists. Images are cached by name.
    static std::shared_ptr<Image> named(std::string_view name);
    // Wraps pixels made in code (their scale becomes the image's scale).
    static std::shared_ptr<Image> fromBitmap(
        std::shared_ptr<const gfx::Bitmap> bitmap, ImageRenderingMode mode = ImageRenderingMode::Automatic);

    Size size() const { return size_; } // in points
    double scale() const; // 1 for glyph images
    ImageRenderingMode renderingMode() const { return mode_; }
    bool isGlyph() const { return glyph_.has_value(); }
    // The same picture with another rendering mode.
    std::shared_ptr<Image> imageWithRenderingMode(ImageRenderingMode mode) const;

    // Draws the picture scaled into `rect`. With a tint colour it is drawn as a template (its shape in that
    // colour); without, in its own colours. Callers pass the tint when renderingMode() (or their own rule for
    // Automatic) makes it a template.
    void draw(gfx::Context& context, const Rect& rect, std::optional<Color> tint, double alpha = 1) const;

    // The pixels of a PNG or code-made image; nullptr for a glyph image.
    const std::shared_ptr<const gfx::Bitmap>& bitmap() const { return bitmap_; }

private:
    struct Glyph {
        char32_t codepoint;
        std::optional<Color> color;
        double emSize; // the font size the image's size refers to
        std::optional<Rect> shape; // the drawn shape at emSize, when the image is that shape alone
    };
    Image() = default;
    void drawGlyphShape(gfx::Context& context, const Rect& rect, std::optional<Color> tint, double alpha) const;

    std::shared_ptr<const gfx::Bitmap> bitmap_;
    std::optional<Glyph> glyph_;
    Size size_;
    ImageRenderingMode mode_ = ImageRenderingMode::Automatic;
};

} // namespace ui
