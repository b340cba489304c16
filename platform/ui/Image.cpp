#include "platform/ui/Image.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "platform/base/NoDestructor.h"
#include "platform/base/Paths.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Text.h"
#include "platform/ui/ImageTable.h"

namespace ui {
namespace {

    std::string_view withoutPngSuffix(std::string_view name)
    {
        constexpr std::string_view kSuffix = ".png";
        if (name.size() > kSuffix.size() && name.ends_with(kSuffix))
            name.remove_suffix(kSuffix.size());
        return name;
    }

    std::string utf8(char32_t codepoint)
    {
        std::string text;
        if (codepoint < 0x80) {
            text += static_cast<char>(codepoint);
        } else if (codepoint < 0x800) {
            text += static_cast<char>(0xc0 | (codepoint >> 6));
            text += static_cast<char>(0x80 | (codepoint & 0x3f));
        } else if (codepoint < 0x10000) {
            text += static_cast<char>(0xe0 | (codepoint >> 12));
            text += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3f));
            text += static_cast<char>(0x80 | (codepoint & 0x3f));
        } else {
            text += static_cast<char>(0xf0 | (codepoint >> 18));
            text += static_cast<char>(0x80 | ((codepoint >> 12) & 0x3f));
            text += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3f));
            text += static_cast<char>(0x80 | (codepoint & 0x3f));
        }
        return text;
    }

    // The PNG for `name` in the resources' images folder, the sharpest variant first.
    std::shared_ptr<const gfx::Bitmap> loadNamedPng(std::string_view name)
    {
        // A name with a slash or a parent step would reach outside the images folder.
        if (name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
            return nullptr;
        std::filesystem::path folder = base::Paths::resources() / "images";
        struct Variant {
            const char* suffix;
            double scale;
        };
        for (Variant variant : { Variant { "@3x.png", 3 }, Variant { "@2x.png", 2 }, Variant { ".png", 1 } }) {
            auto file = folder / (std::string(name) + variant.suffix);
            if (!std::filesystem::exists(file))
                continue;
            if (auto bitmap = gfx::Bitmap::loadPNG(file, variant.scale))
                return std::make_shared<const gfx::Bitmap>(std::move(*bitmap));
        }
        return nullptr;
    }

    std::unordered_map<std::string, std::shared_ptr<Image>>& cache()
    {
        static base::NoDestructor<std::unordered_map<std::string, std::shared_ptr<Image>>> images;
        return *images;
    }

} // namespace

std::shared_ptr<Image> Image::named(std::string_view name)
{
    std::string key(withoutPngSuffix(name));
    if (auto it = cache().find(key); it != cache().end())
        return it->second;

    std::shared_ptr<Image> image;
    if (auto bitmap = loadNamedPng(key)) {
        image = fromBitmap(std::move(bitmap));
    } else if (const GlyphImageEntry* entry = findGlyphImage(key)) {
        image = std::shared_ptr<Image>(new Image());
        image->glyph_ = Glyph { entry->codepoint, entry->color, entry->pointSize, std::nullopt };
        image->size_ = { entry->pointSize, entry->pointSize };
        if (entry->shapeHeight > 0) {
            // The image is the glyph's shape alone: measure the ink at a size where it is shapeHeight high.
            gfx::TextStyle style;
            style.font = { std::string(kIconFontFamily), gfx::FontWeight::Regular, entry->pointSize, false };
            Rect ink = gfx::inkBounds(utf8(entry->codepoint), style);
            if (!ink.isEmpty()) {
                double scale = entry->shapeHeight / ink.height();
                image->glyph_->emSize = entry->pointSize * scale;
                image->glyph_->shape = Rect(ink.x() * scale, ink.y() * scale, ink.width() * scale, entry->shapeHeight);
                image->size_ = { ink.width() * scale, entry->shapeHeight };
            }
        }
    } else {
        return nullptr;
    }
    cache().emplace(std::move(key), image);
    return image;
}

std::shared_ptr<Image> Image::fromBitmap(std::shared_ptr<const gfx::Bitmap> bitmap, ImageRenderingMode mode)
{
    if (!bitmap)
        return nullptr;
    auto image = std::shared_ptr<Image>(new Image());
    image->size_ = bitmap->size();
    image->bitmap_ = std::move(bitmap);
    image->mode_ = mode;
    return image;
}

double Image::scale() const
{
    return bitmap_ ? bitmap_->scale() : 1;
}

std::shared_ptr<Image> Image::imageWithRenderingMode(ImageRenderingMode mode) const
{
    auto copy = std::shared_ptr<Image>(new Image(*this));
    copy->mode_ = mode;
    return copy;
}

void Image::draw(gfx::Context& context, const Rect& rect, std::optional<Color> tint, double alpha) const
{
    if (rect.isEmpty() || alpha <= 0)
        return;
    if (bitmap_) {
        if (!tint) {
            context.drawImage(*bitmap_, rect, alpha);
            return;
        }
        gfx::Context::SavedState saved(context);
        context.setAlpha(alpha);
        context.drawTemplateImage(*bitmap_, rect, *tint);
        return;
    }
    if (!glyph_)
        return;
    if (glyph_->shape) {
        drawGlyphShape(context, rect, tint, alpha);
        return;
    }
    // The glyph fills the image's square em box; drawn at the rect's height, centred in the rect.
    gfx::TextStyle style;
    style.font = { std::string(kIconFontFamily), gfx::FontWeight::Regular, rect.height(), false };
    style.color = tint.value_or(glyph_->color.value_or(Color::black()));
    style.alignment = gfx::TextAlignment::Center;
    std::string text = utf8(glyph_->codepoint);
    double lineHeight = gfx::measureText(text, style, { rect.width(), 1e6 }).size.height;
    gfx::Context::SavedState saved(context);
    context.setAlpha(alpha);
    context.drawText(text, Rect(rect.x(), rect.midY() - lineHeight / 2, rect.width(), lineHeight), style);
}

void Image::drawGlyphShape(gfx::Context& context, const Rect& rect, std::optional<Color> tint, double alpha) const
{
    // The shape keeps its aspect: scaled to fit the rect and centred in it.
    const Rect& shape = *glyph_->shape;
    double scale = std::min(rect.width() / shape.width(), rect.height() / shape.height());
    Size drawn { shape.width() * scale, shape.height() * scale };
    Point corner { rect.midX() - drawn.width / 2, rect.midY() - drawn.height / 2 };
    gfx::TextStyle style;
    style.font = { std::string(kIconFontFamily), gfx::FontWeight::Regular, glyph_->emSize * scale, false };
    style.color = tint.value_or(glyph_->color.value_or(Color::black()));
    std::string text = utf8(glyph_->codepoint);
    Size box = gfx::measureText(text, style, { 1e6, 1e6 }).size;
    gfx::Context::SavedState saved(context);
    context.setAlpha(alpha);
    context.drawText(
        text, Rect(corner.x - shape.x() * scale, corner.y - shape.y() * scale, box.width, box.height), style);
}

} // namespace ui
