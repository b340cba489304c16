#include "platform/gfx/Bitmap.h"

#include <atomic>
#include <cassert>
#include <cmath>
#include <system_error>
#include <unistd.h>
#include <utility>

#include <cairo.h>

namespace gfx {
namespace {

    cairo_surface_t* toArgb32(cairo_surface_t* source)
    {
        if (cairo_image_surface_get_format(source) == CAIRO_FORMAT_ARGB32)
            return source;
        int width = cairo_image_surface_get_width(source);
        int height = cairo_image_surface_get_height(source);
        cairo_surface_t* converted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(converted);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(source);
        return converted;
    }

} // namespace

Bitmap::Bitmap(_cairo_surface* surface, double scale)
    : surface_(surface)
    , width_(cairo_image_surface_get_width(surface))
    , height_(cairo_image_surface_get_height(surface))
    , scale_(scale)
{
}

Bitmap::Bitmap(int pixelWidth, int pixelHeight, double scale)
    : Bitmap(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight), scale)
{
    assert(pixelWidth > 0 && pixelHeight > 0 && scale > 0);
}

Bitmap Bitmap::withPointSize(Size size, double scale)
{
    return Bitmap(std::max(1, static_cast<int>(std::ceil(size.width * scale - 1e-9))),
        std::max(1, static_cast<int>(std::ceil(size.height * scale - 1e-9))), scale);
}

Bitmap Bitmap::wrap(void* pixels, int pixelWidth, int pixelHeight, int stride, double scale)
{
    assert(pixels && pixelWidth > 0 && pixelHeight > 0 && stride >= 4 * pixelWidth && stride % 4 == 0);
    auto* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight, stride);
    return Bitmap(surface, scale);
}

std::optional<Bitmap> Bitmap::loadPNG(const std::filesystem::path& path, double scale)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    return Bitmap(toArgb32(surface), scale);
}

base::Status Bitmap::writePNG(const std::filesystem::path& path) const
{
    cairo_surface_flush(surface_);
    // A name of this writer's own, so that two processes writing the same picture don't meet.
    static std::atomic<unsigned> sequence { 0 };
    std::filesystem::path temporary = path;
    temporary += ".partial-" + std::to_string(getpid()) + "-" + std::to_string(sequence++);
    cairo_status_t status = cairo_surface_write_to_png(surface_, temporary.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return base::Status::other(
            "Could not write the image " + path.string() + ": " + cairo_status_to_string(status));
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return base::Status::systemError("Could not write the image " + path.string(), error);
    }
    return base::Status::ok();
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr))
    , width_(other.width_)
    , height_(other.height_)
    , scale_(other.scale_)
{
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept
{
    if (this != &other) {
        if (surface_)
            cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
        width_ = other.width_;
        height_ = other.height_;
        scale_ = other.scale_;
    }
    return *this;
}

Bitmap::~Bitmap()
{
    if (surface_)
        cairo_surface_destroy(surface_);
}

Bitmap Bitmap::copy() const
{
    Bitmap duplicate(width_, height_, scale_);
    cairo_surface_flush(surface_);
    for (int y = 0; y < height_; ++y)
        std::copy(row(y), row(y) + width_, duplicate.row(y));
    cairo_surface_mark_dirty(duplicate.surface_);
    return duplicate;
}

int Bitmap::stride() const
{
    return cairo_image_surface_get_stride(surface_);
}

std::uint32_t* Bitmap::row(int y)
{
    assert(y >= 0 && y < height_);
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_) + y * stride());
}

const std::uint32_t* Bitmap::row(int y) const
{
    assert(y >= 0 && y < height_);
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_) + y * stride());
}

Color Bitmap::pixel(int x, int y) const
{
    assert(x >= 0 && x < width_);
    cairo_surface_flush(surface_);
    std::uint32_t value = row(y)[x];
    double alpha = ((value >> 24) & 0xff) / 255.0;
    if (alpha == 0)
        return Color::clear();
    auto channel = [&](int shift) { return std::min(1.0, ((value >> shift) & 0xff) / 255.0 / alpha); };
    return { channel(16), channel(8), channel(0), alpha };
}

Color Bitmap::colorAt(Point p) const
{
    return pixel(static_cast<int>(std::floor(p.x * scale_)), static_cast<int>(std::floor(p.y * scale_)));
}

void Bitmap::fill(Color color)
{
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_paint(cr);
    cairo_destroy(cr);
}

void Bitmap::fill(Color color, const Rect& pixels)
{
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_rectangle(cr, pixels.x(), pixels.y(), pixels.width(), pixels.height());
    cairo_fill(cr);
    cairo_destroy(cr);
}

} // namespace gfx
