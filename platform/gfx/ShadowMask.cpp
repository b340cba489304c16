#include "platform/gfx/ShadowMask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <cairo.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/DrawingCounts.h"
#include "platform/gfx/detail/Blur.h"
#include "platform/gfx/detail/PooledSurface.h"

namespace gfx {
namespace {

    // Copies the picture's coverage (its alpha) under the mask rectangle `area` (pixels of the
    // mask, whose pixel `margin`,`margin` is the picture's top left one) into `values`, rows of
    // `area`'s width; outside the picture the coverage is 0.
    void copyCoverage(const Bitmap& picture, int margin, const Rect& area, std::vector<std::uint8_t>& values)
    {
        int left = int(area.x()), top = int(area.y()), width = int(area.width()), height = int(area.height());
        values.assign(std::size_t(width) * std::size_t(height), 0);
        for (int y = 0; y < height; ++y) {
            int pictureY = top + y - margin;
            if (pictureY < 0 || pictureY >= picture.pixelHeight())
                continue;
            const std::uint32_t* row = picture.row(pictureY);
            std::uint8_t* out = values.data() + std::size_t(y) * std::size_t(width);
            int from = std::max(0, margin - left), to = std::min(width, picture.pixelWidth() + margin - left);
            for (int x = from; x < to; ++x)
                out[x] = std::uint8_t(row[left + x - margin] >> 24);
        }
    }

} // namespace

ShadowMask::ShadowMask(const Bitmap& picture, const Shadow& shadow)
    : shadow_(shadow)
    , scale_(picture.scale())
    , radius_(detail::boxRadiusForSigma(shadow.blurRadius * picture.scale() / 2))
    , margin_(3 * radius_ + 1)
    , pictureWidth_(picture.pixelWidth())
    , pictureHeight_(picture.pixelHeight())
{
    int width = pictureWidth_ + 2 * margin_, height = pictureHeight_ + 2 * margin_;
    mask_ = detail::pooledAlphaSurface(width, height);
    ++DrawingCounts::current().shadowMasksMade;
    blur(picture, Region(Rect(0, 0, pictureWidth_, pictureHeight_)));
}

ShadowMask::~ShadowMask()
{
    if (mask_)
        cairo_surface_destroy(mask_);
}

ShadowMask::ShadowMask(ShadowMask&& other) noexcept
    : shadow_(other.shadow_)
    , scale_(other.scale_)
    , radius_(other.radius_)
    , margin_(other.margin_)
    , pictureWidth_(other.pictureWidth_)
    , pictureHeight_(other.pictureHeight_)
    , mask_(std::exchange(other.mask_, nullptr))
{
}

ShadowMask& ShadowMask::operator=(ShadowMask&& other) noexcept
{
    if (this != &other) {
        if (mask_)
            cairo_surface_destroy(mask_);
        shadow_ = other.shadow_;
        scale_ = other.scale_;
        radius_ = other.radius_;
        margin_ = other.margin_;
        pictureWidth_ = other.pictureWidth_;
        pictureHeight_ = other.pictureHeight_;
        mask_ = std::exchange(other.mask_, nullptr);
    }
    return *this;
}

void ShadowMask::update(const Bitmap& picture, const Region& changed)
{
    ++DrawingCounts::current().shadowMasksUpdated;
    blur(picture, changed);
}

void ShadowMask::blur(const Bitmap& picture, const Region& changed)
{
    Rect whole(0, 0, pictureWidth_ + 2 * margin_, pictureHeight_ + 2 * margin_);
    cairo_surface_flush(mask_);
    std::uint8_t* data = cairo_image_surface_get_data(mask_);
    int stride = cairo_image_surface_get_stride(mask_);
    // Kept from one blur to the next on this thread: a mask is as large as its picture, and memory
    // of that size taken and handed back each time is faulted in again each time.
    thread_local std::vector<std::uint8_t> values;
    for (const Rect& rect : changed.rects()) {
        // A mask pixel reads the coverage within 3 radii of it: blurring the coverage of the change
        // grown by two margins gives every pixel within one margin of it as the whole blur does.
        Rect inMask = rect.integral().offsetBy(margin_, margin_);
        Rect target = inMask.insetBy(-margin_, -margin_).intersection(whole);
        Rect source = inMask.insetBy(-2 * margin_, -2 * margin_).intersection(whole);
        if (target.isEmpty())
            continue;
        copyCoverage(picture, margin_, source, values);
        int width = int(source.width());
        detail::boxBlur(values.data(), width, int(source.height()), width, radius_);
        for (int y = int(target.minY()); y < int(target.maxY()); ++y) {
            const std::uint8_t* from = values.data() + std::size_t(y - int(source.minY())) * std::size_t(width)
                + std::size_t(int(target.minX()) - int(source.minX()));
            std::copy_n(from, std::size_t(target.width()), data + std::ptrdiff_t(y) * stride + int(target.minX()));
        }
    }
    cairo_surface_mark_dirty(mask_);
}

Point ShadowMask::offsetInPixels() const
{
    return { std::round(shadow_.offset.width * scale_), std::round(shadow_.offset.height * scale_) };
}

void ShadowMask::paintAtPixel(Context& context, Point pictureOrigin, double alpha) const
{
    double strength = shadow_.color.a * shadow_.opacity * std::clamp(alpha, 0.0, 1.0) * context.alpha();
    if (strength <= 0)
        return;
    Point offset = offsetInPixels();
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, shadow_.color.r, shadow_.color.g, shadow_.color.b, strength);
    cairo_mask_surface(cr, mask_, pictureOrigin.x + offset.x - margin_, pictureOrigin.y + offset.y - margin_);
    cairo_restore(cr);
}

void ShadowMask::paintInto(Context& context, const Rect& pictureRect, double alpha) const
{
    double strength = shadow_.color.a * shadow_.opacity * std::clamp(alpha, 0.0, 1.0) * context.alpha();
    if (strength <= 0 || pictureWidth_ <= 0 || pictureHeight_ <= 0 || pictureRect.isEmpty())
        return;
    // User units per pixel of the picture, along each axis.
    double unitX = pictureRect.width() / pictureWidth_, unitY = pictureRect.height() / pictureHeight_;
    Point offset = offsetInPixels();
    Rect maskRect(pictureRect.x() + (offset.x - margin_) * unitX, pictureRect.y() + (offset.y - margin_) * unitY,
        (pictureWidth_ + 2 * margin_) * unitX, (pictureHeight_ + 2 * margin_) * unitY);
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask_);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, 1 / unitX, 1 / unitY);
    cairo_matrix_translate(&matrix, -maskRect.x(), -maskRect.y());
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_new_path(cr);
    cairo_rectangle(cr, maskRect.x(), maskRect.y(), maskRect.width(), maskRect.height());
    cairo_clip(cr);
    cairo_set_source_rgba(cr, shadow_.color.r, shadow_.color.g, shadow_.color.b, strength);
    cairo_mask(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

} // namespace gfx
