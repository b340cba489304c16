#include "platform/host/detail/SdlDisplay.h"

#include <cmath>

#include <SDL.h>

namespace host::detail {

double pixelScale(double pointWidth, int pixelWidth)
{
    if (pointWidth <= 0 || pixelWidth <= 0)
        return 1;
    return pixelWidth / pointWidth;
}

base::Status SdlDisplay::open(
    const std::string& title, gfx::Size points, Visibility visibility, std::unique_ptr<SdlDisplay>& display)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return base::Status::error(std::string("Could not start SDL video: ") + SDL_GetError());
    std::unique_ptr<SdlDisplay> made(new SdlDisplay);
    made->points_ = points;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (visibility == Visibility::Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    made->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        int(std::lround(points.width)), int(std::lround(points.height)), flags);
    if (!made->window_)
        return base::Status::error(std::string("Could not open a window: ") + SDL_GetError());
    made->renderer_ = SDL_CreateRenderer(made->window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!made->renderer_)
        made->renderer_ = SDL_CreateRenderer(made->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!made->renderer_)
        return base::Status::error(std::string("Could not create a renderer: ") + SDL_GetError());
    // Desktop SDL starts text input with the video system; we start it only while a text view is first.
    SDL_StopTextInput();
    made->refreshSize();
    if (!made->texture_)
        return base::Status::error(std::string("Could not create the window's texture: ") + SDL_GetError());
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

bool SdlDisplay::refreshSize()
{
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
        SDL_GL_GetDrawableSize(window_, &width, &height);
    if (windowWidth > 0 && windowHeight > 0)
        points_ = { double(windowWidth), double(windowHeight) };
    scale_ = pixelScale(points_.width, width);
    if (texture_ && width == pixelWidth_ && height == pixelHeight_)
        return false;
    pixelWidth_ = width;
    pixelHeight_ = height;
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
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
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

std::optional<std::uint32_t> SdlDisplay::readPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_)
        return std::nullopt;
    // The back buffer is undefined after a present, so draw the frame again before reading it.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    std::uint32_t pixel = 0;
    SDL_Rect one { x, y, 1, 1 };
    if (SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel) != 0)
        return std::nullopt;
    return pixel;
}

void SdlDisplay::raise()
{
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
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
