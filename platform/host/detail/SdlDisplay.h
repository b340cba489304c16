#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Status.h"
#include "platform/gfx/Geometry.h"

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

// One SDL window with its renderer and a streaming texture of the window's pixel size. It knows
// points from pixels: the window is sized in points, and the renderer's output size says how many
// pixels back them (more than one per point on a HiDPI display). Main thread only.
class SdlDisplay {
public:
    // Opens a window of `points` size. Fails when SDL has no video or cannot make a renderer.
    [[nodiscard]] static base::Status open(
        const std::string& title, gfx::Size points, Visibility visibility, std::unique_ptr<SdlDisplay>& display);
    ~SdlDisplay();

    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    std::uint32_t windowId() const;
    gfx::Size pointSize() const { return points_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    double scale() const { return scale_; }

    // Re-reads the window's size after SDL reported a change; returns true when the pixel size changed.
    bool refreshSize();

    // Shows `pixels` (of pixelWidth() × pixelHeight()) in the window.
    void present(const PixelsView& pixels);

    // The colour the window shows at the pixel (x, y), as 0xAARRGGBB, read back from the renderer.
    std::optional<std::uint32_t> readPixel(int x, int y);

    // Restores the window when minimised and brings it in front of the others with the input focus.
    void raise();

    void startTextInput();
    void stopTextInput();

private:
    SdlDisplay() = default;
    [[nodiscard]] base::Status createTexture();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    gfx::Size points_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    double scale_ = 1;
};

// The pixels per point of a window `pointWidth` wide whose drawable is `pixelWidth` wide; 1 when unknown.
double pixelScale(double pointWidth, int pixelWidth);

} // namespace host::detail
