#include "platform/host/detail/SdlDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "platform/base/Paths.h"
#include "platform/host/detail/XResources.h"
#include "platform/host/detail/XVisibility.h"

namespace host::detail {

namespace {

    // Room left for the window's title bar and frame, which the usable area does not count, in the
    // desktop's window units at scale 1.
    constexpr double kFrameAllowance = 40;

    double desktopScale(const char* driver)
    {
        // Only X11 sizes windows in pixels; elsewhere SDL's window units are points already and the
        // drawable is larger than the window on a high-density screen.
        if (!driver || std::string_view(driver) != "x11")
            return 1;
        return desktopScaleFrom(base::Paths::environment("GDK_SCALE"), xResources());
    }

} // namespace

double pixelScale(double pointWidth, int pixelWidth)
{
    if (pointWidth <= 0 || pixelWidth <= 0)
        return 1;
    return pixelWidth / pointWidth;
}

gfx::Size fittedWindowSize(gfx::Size device, double desktopScale, gfx::Size available)
{
    double width = device.width * desktopScale;
    double height = device.height * desktopScale;
    double shrink = 1;
    if (available.width > 0 && available.height > 0)
        shrink = std::min({ 1.0, available.width / width, available.height / height });
    return { std::max(1.0, std::floor(width * shrink)), std::max(1.0, std::floor(height * shrink)) };
}

double desktopScaleFrom(const std::string& gdkScale, const std::string& xResources)
{
    constexpr double kLargest = 4;
    if (!gdkScale.empty()) {
        char* end = nullptr;
        long scale = std::strtol(gdkScale.c_str(), &end, 10);
        if (end && *end == '\0' && scale >= 1 && scale <= kLargest)
            return double(scale);
    }
    constexpr std::string_view kDpi = "Xft.dpi:";
    for (std::size_t start = 0; start < xResources.size();) {
        auto end = xResources.find('\n', start);
        if (end == std::string::npos)
            end = xResources.size();
        std::string_view line(xResources.data() + start, end - start);
        start = end + 1;
        if (!line.starts_with(kDpi))
            continue;
        std::string value(line.substr(kDpi.size()));
        char* parsed = nullptr;
        double dpi = std::strtod(value.c_str(), &parsed);
        if (parsed == value.c_str() || !std::isfinite(dpi))
            return 1;
        return std::clamp(dpi / 96, 1.0, kLargest);
    }
    return 1;
}

base::Status SdlDisplay::open(
    const std::string& title, gfx::Size points, Visibility visibility, std::unique_ptr<SdlDisplay>& display)
{
    // The window's surface is the window's own framebuffer (shared memory on X11), never an OpenGL
    // texture, and the renderer that fills it is the software one: the app draws its pixels with
    // cairo and needs no GL context, whose set-up costs more than the rest of the start.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return base::Status::other(std::string("Could not start SDL video: ") + SDL_GetError());
    std::unique_ptr<SdlDisplay> made(new SdlDisplay);
    made->points_ = points;

    double scale = desktopScale(SDL_GetCurrentVideoDriver());
    SDL_Rect usable {};
    gfx::Size available;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        available = { double(usable.w), std::max(1.0, usable.h - kFrameAllowance * scale) };
    auto size = fittedWindowSize(points, scale, available);

    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE
        | (visibility == Visibility::Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    made->window_ = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(size.width), int(size.height), flags);
    if (!made->window_)
        return base::Status::other(std::string("Could not open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(made->window_, std::max(1, int(size.width / 4)), std::max(1, int(size.height / 4)));
    watchVisibility(made->window_);
    made->renderer_ = SDL_CreateRenderer(made->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!made->renderer_)
        return base::Status::other(std::string("Could not create a renderer: ") + SDL_GetError());
    // Drawing and mouse positions in device points, the content kept in its shape at any window size.
    SDL_RenderSetLogicalSize(made->renderer_, int(std::lround(points.width)), int(std::lround(points.height)));
    // Desktop SDL starts text input with the video system; we start it only while a text view is first.
    SDL_StopTextInput();
    made->refreshSize();
    if (!made->texture_)
        return base::Status::other(std::string("Could not create the window's texture: ") + SDL_GetError());
    display = std::move(made);
    return base::Status::ok();
}

SdlDisplay::~SdlDisplay()
{
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last user of SDL shuts it down whole, which also closes its session-bus connection.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

std::uint32_t SdlDisplay::windowId() const
{
    return SDL_GetWindowID(window_);
}

gfx::Size SdlDisplay::windowSize() const
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return { double(width), double(height) };
}

bool SdlDisplay::refreshSize()
{
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0)
        return false;
    // The largest size of the device's shape that fits the window.
    scale_ = std::min(pixelScale(points_.width, width), pixelScale(points_.height, height));
    int contentWidth = std::max(1, int(std::lround(points_.width * scale_)));
    int contentHeight = std::max(1, int(std::lround(points_.height * scale_)));
    if (texture_ && contentWidth == pixelWidth_ && contentHeight == pixelHeight_)
        return false;
    pixelWidth_ = contentWidth;
    pixelHeight_ = contentHeight;
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(
        renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pixelWidth_, pixelHeight_);
    // The frames are opaque: copied as they are, never blended with what the window showed.
    if (texture_)
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return true;
}

void SdlDisplay::present(const PixelsView& pixels)
{
    if (!texture_ || !pixels.data)
        return;
    // The frame must match the texture; a frame made before a resize is dropped, the next one fits.
    if (pixels.width != pixelWidth_ || pixels.height != pixelHeight_)
        return;
    SDL_UpdateTexture(texture_, nullptr, pixels.data, pixels.stride);
    pixelsCopied_ += 2 * std::uint64_t(pixelWidth_) * std::uint64_t(pixelHeight_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlDisplay::present(const PixelsView& pixels, const gfx::Region& area)
{
    if (!texture_ || !pixels.data || area.isEmpty())
        return;
    if (pixels.width != pixelWidth_ || pixels.height != pixelHeight_)
        return;
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
        return;
    if (presentIntoSurface(pixels, area, width, height))
        return;
    // In the window's own pixels, the content in its middle as the scaled present puts it.
    int logicalWidth = 0;
    int logicalHeight = 0;
    SDL_RenderGetLogicalSize(renderer_, &logicalWidth, &logicalHeight);
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    int left = (width - pixelWidth_) / 2;
    int top = (height - pixelHeight_) / 2;
    const SDL_Rect content { 0, 0, pixelWidth_, pixelHeight_ };
    std::vector<SDL_Rect> shown;
    for (const gfx::Rect& rect : area.rects()) {
        SDL_Rect part { int(rect.x()), int(rect.y()), int(rect.width()), int(rect.height()) };
        SDL_Rect source {};
        if (!SDL_IntersectRect(&part, &content, &source))
            continue;
        SDL_UpdateTexture(texture_, &source,
            pixels.data + std::ptrdiff_t(source.y) * pixels.stride + std::ptrdiff_t(source.x) * 4, pixels.stride);
        SDL_Rect target { source.x + left, source.y + top, source.w, source.h };
        SDL_RenderCopy(renderer_, texture_, &source, &target);
        pixelsCopied_ += 2 * std::uint64_t(source.w) * std::uint64_t(source.h);
        shown.push_back(target);
    }
    SDL_RenderFlush(renderer_);
    // The renderer draws into the window's surface; only the parts drawn go to the display.
    if (!shown.empty())
        SDL_UpdateWindowSurfaceRects(window_, shown.data(), int(shown.size()));
    SDL_RenderSetLogicalSize(renderer_, logicalWidth, logicalHeight);
}

bool SdlDisplay::presentIntoSurface(const PixelsView& pixels, const gfx::Region& area, int width, int height)
{
    // The rectangles go straight into the window's own framebuffer, the one copy a frame needs
    // before the display takes it: through the texture and the renderer they would be copied
    // twice more. Only a framebuffer of the frame's own pixel layout (32 bits, red in the third
    // byte, what X gives a 24-bit visual) and of the renderer's size takes them so.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->w != width || surface->h != height)
        return false;
    Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888)
        return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    int left = (width - pixelWidth_) / 2;
    int top = (height - pixelHeight_) / 2;
    const SDL_Rect content { 0, 0, pixelWidth_, pixelHeight_ };
    std::vector<SDL_Rect> shown;
    for (const gfx::Rect& rect : area.rects()) {
        SDL_Rect part { int(rect.x()), int(rect.y()), int(rect.width()), int(rect.height()) };
        SDL_Rect source {};
        if (!SDL_IntersectRect(&part, &content, &source))
            continue;
        auto rowBytes = std::size_t(source.w) * 4;
        for (int row = 0; row < source.h; ++row) {
            const unsigned char* from
                = pixels.data + std::ptrdiff_t(source.y + row) * pixels.stride + std::ptrdiff_t(source.x) * 4;
            auto* to = static_cast<unsigned char*>(surface->pixels)
                + std::ptrdiff_t(top + source.y + row) * surface->pitch + std::ptrdiff_t(left + source.x) * 4;
            std::memcpy(to, from, rowBytes);
        }
        pixelsCopied_ += std::uint64_t(source.w) * std::uint64_t(source.h);
        shown.push_back({ source.x + left, source.y + top, source.w, source.h });
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    if (!shown.empty())
        SDL_UpdateWindowSurfaceRects(window_, shown.data(), int(shown.size()));
    // The texture no longer holds what is shown; a whole present sends all of the frame again.
    return true;
}

std::optional<std::uint32_t> SdlDisplay::readPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_)
        return std::nullopt;
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
        return std::nullopt;
    // What the window shows is in its framebuffer, the partial presents' pixels too (the texture
    // holds only what the last whole present sent).
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface && surface->w == width && surface->h == height && surface->format->BytesPerPixel == 4) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
            return std::nullopt;
        std::uint32_t value = 0;
        std::memcpy(&value,
            static_cast<const unsigned char*>(surface->pixels)
                + std::ptrdiff_t((height - pixelHeight_) / 2 + y) * surface->pitch
                + std::ptrdiff_t((width - pixelWidth_) / 2 + x) * 4,
            sizeof value);
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
        Uint8 red = 0, green = 0, blue = 0, alpha = 0;
        SDL_GetRGBA(value, surface->format, &red, &green, &blue, &alpha);
        return std::uint32_t(alpha) << 24 | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | blue;
    }
    // Else draw the frame again, pixel for pixel in the middle of the window as the scaled present
    // puts it, and read it there.
    int logicalWidth = 0;
    int logicalHeight = 0;
    SDL_RenderGetLogicalSize(renderer_, &logicalWidth, &logicalHeight);
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_Rect content { (width - pixelWidth_) / 2, (height - pixelHeight_) / 2, pixelWidth_, pixelHeight_ };
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &content);
    std::uint32_t pixel = 0;
    SDL_Rect one { content.x + x, content.y + y, 1, 1 };
    int read = SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
    SDL_RenderSetLogicalSize(renderer_, logicalWidth, logicalHeight);
    if (read != 0)
        return std::nullopt;
    return pixel;
}

void SdlDisplay::raise()
{
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

void SdlDisplay::show()
{
    SDL_ShowWindow(window_);
}

bool SdlDisplay::isShown() const
{
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
}

void SdlDisplay::startTextInput()
{
    SDL_StartTextInput();
}

void SdlDisplay::stopTextInput()
{
    SDL_StopTextInput();
}

} // namespace host::detail
