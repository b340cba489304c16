#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/base/Status.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

struct _cairo_surface;

namespace gfx {

// A block of pixels: 32 bits each, native-endian ARGB with premultiplied alpha (one uint32_t per pixel,
// 0xAARRGGBB), rows `stride()` bytes apart. It has a scale factor: a bitmap of 200 × 100 pixels at scale 2 is
// 100 × 50 points, and a Context drawing into it maps one point to two pixels.
// A bitmap either owns its pixels or borrows memory from someone else (a window's back buffer), which must then
// outlive it. Bitmaps move but do not copy; `copy()` makes an owned duplicate. Not thread-safe; one thread at a
// time.
class Bitmap {
public:
    // A transparent bitmap of the given pixel size. Requires: width and height > 0, scale > 0.
    Bitmap(int pixelWidth, int pixelHeight, double scale = 1);
    // A transparent bitmap of `size` points at `scale`, rounded up to whole pixels.
    static Bitmap withPointSize(Size size, double scale = 1);
    // Draws into memory owned by the caller, laid out as described above. Requires: `stride` >= 4 × width and
    // a multiple of 4; the memory stays valid and is not freed while this bitmap (or a Context on it) lives.
    static Bitmap wrap(void* pixels, int pixelWidth, int pixelHeight, int stride, double scale = 1);

    // Reads a PNG file. Nothing when the file is missing or not a readable PNG.
    static std::optional<Bitmap> loadPNG(const std::filesystem::path& path, double scale = 1);
    // Writes the pixels as a PNG, whole: to a temporary name first, then renamed into place.
    [[nodiscard]] base::Status writePNG(const std::filesystem::path& path) const;

    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    ~Bitmap();

    Bitmap copy() const;

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    double scale() const { return scale_; }
    Size size() const { return { width_ / scale_, height_ / scale_ }; } // in points
    int stride() const;
    std::uint32_t* row(int y);
    const std::uint32_t* row(int y) const;

    // The colour of one pixel, not premultiplied. Requires: the pixel lies inside the bitmap.
    Color pixel(int x, int y) const;
    // The colour of the pixel under the point `p` (in points). Requires: `p` lies inside.
    Color colorAt(Point p) const;

    void fill(Color color);
    // Fills the pixels of `pixels` (a rectangle in pixels, not points) with `color`.
    void fill(Color color, const Rect& pixels);
    void clear() { fill(Color::clear()); }

    // The cairo image surface behind the pixels, for gfx itself.
    _cairo_surface* surface() const { return surface_; }

private:
    friend class PixelPool; // makes bitmaps in memory of its own

    Bitmap(_cairo_surface* surface, double scale);

    _cairo_surface* surface_ = nullptr; // owned reference
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1;
};

} // namespace gfx
