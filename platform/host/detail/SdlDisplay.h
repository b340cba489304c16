#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Status.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Region.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace host::detail {

enum class Visibility { Shown, Hidden };

// Pixels laid out as cairo's ARGB32: 32 bits per pixel in native byte order, premultiplied alpha.
struct PixelsView {
    const unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // bytes per row
};

// One SDL window with its renderer and a streaming texture, for a device of a fixed size in points.
// The window fits the desktop: it opens at the device size times the desktop's scale factor, scaled
// down when that does not fit the display's usable area; the user may resize it, and the device's
// content is scaled to the largest size of its own shape that fits (black bars fill the rest). The
// pixels are presented with SDL's software renderer into the window's own framebuffer: no OpenGL.
// Main thread only.
class SdlDisplay {
public:
    // Opens a window for a device of `points` size. Fails when SDL has no video or cannot make a renderer.
    [[nodiscard]] static base::Status open(
        const std::string& title, gfx::Size points, Visibility visibility, std::unique_ptr<SdlDisplay>& display);
    ~SdlDisplay();

    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    std::uint32_t windowId() const;
    // The device's size in points; mouse positions arrive in these points whatever the window's size.
    gfx::Size pointSize() const { return points_; }
    // The size of the device's content in pixels, and pixels per point.
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    double scale() const { return scale_; }
    // The window's own size, in the desktop's window units (pixels on X11).
    gfx::Size windowSize() const;

    // Re-reads the window's size after SDL reported a change; returns true when the pixel size changed.
    bool refreshSize();

    // Shows `pixels` (of pixelWidth() × pixelHeight()) in the window.
    void present(const PixelsView& pixels);
    // Shows only the `area` (whole pixels of `pixels`) of them and keeps the rest of what the window
    // shows: those rectangles are copied once, into the window's framebuffer, and only they are sent
    // to the display. The content must map one to one onto the window's pixels (a whole-number scale).
    void present(const PixelsView& pixels, const gfx::Region& area);

    // How many pixels presenting has copied so far, each copy counted (into the texture, from it
    // into the window's framebuffer, or straight into the framebuffer).
    std::uint64_t pixelsCopied() const { return pixelsCopied_; }

    // The colour the window shows at the content's pixel (x, y), as 0xAARRGGBB, read back from the renderer.
    std::optional<std::uint32_t> readPixel(int x, int y);

    // Restores the window when minimised and brings it in front of the others with the input focus.
    void raise();
    // Puts the window on the desktop (it was opened hidden); whether it is there.
    void show();
    bool isShown() const;

    void startTextInput();
    void stopTextInput();

private:
    SdlDisplay() = default;
    // The partial present straight into the window's framebuffer; false when it cannot take the
    // frame's pixels as they are (the caller goes through the texture then).
    bool presentIntoSurface(const PixelsView& pixels, const gfx::Region& area, int width, int height);
    [[nodiscard]] base::Status createTexture();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    gfx::Size points_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    double scale_ = 1;
    std::uint64_t pixelsCopied_ = 0;
};

// The pixels per point of a window `pointWidth` wide whose drawable is `pixelWidth` wide; 1 when unknown.
double pixelScale(double pointWidth, int pixelWidth);

// The size to open a window for `device` (in points) at the desktop's `desktopScale` within
// `available` (the display's usable area less room for the window's frame): the device size times the
// scale, shrunk evenly to fit when it does not. Never smaller than one unit each way.
gfx::Size fittedWindowSize(gfx::Size device, double desktopScale, gfx::Size available);

// The desktop's scale factor from what the desktop says: GDK_SCALE (an integer) wins, else the
// Xft.dpi resource over 96; 1 when neither says anything sensible.
double desktopScaleFrom(const std::string& gdkScale, const std::string& xResources);

} // namespace host::detail
