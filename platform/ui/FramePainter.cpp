#include "platform/ui/FramePainter.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "platform/gfx/Context.h"
#include "platform/ui/DamageTracker.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

    // The tints of drawn areas, one frame after another, see-through enough to show what is under them.
    constexpr Color kDrawnAreaTints[] = {
        Color::fromRGBA8(255, 0, 0, 70),
        Color::fromRGBA8(0, 200, 0, 70),
        Color::fromRGBA8(0, 90, 255, 70),
        Color::fromRGBA8(255, 200, 0, 70),
        Color::fromRGBA8(200, 0, 255, 70),
        Color::fromRGBA8(0, 220, 220, 70),
    };

    bool isWholeNumber(double scale)
    {
        return scale >= 1 && scale == std::round(scale);
    }

    Region inPoints(const Region& pixels, double scale)
    {
        Region points;
        for (const Rect& rect : pixels.rects())
            points.add(Rect(rect.x() / scale, rect.y() / scale, rect.width() / scale, rect.height() / scale));
        return points;
    }

} // namespace

FramePainter::FramePainter(int pixelWidth, int pixelHeight, double scale)
    : frame_(pixelWidth, pixelHeight, scale)
{
}

Region FramePainter::paint()
{
    // Collected on every frame, whole ones too, so that the next one knows what this one showed.
    auto changes = DamageTracker::collectFrame();
    Region& damage = changes.damage;
    Region painted;
    if (drawsWhole_ || !isWholeNumber(frame_.scale())
        || damage.pixelsAt(frame_.scale(), pixelBounds()).contains(pixelBounds())) {
        drawWhole();
        painted.add(pixelBounds());
    } else {
        for (const auto& blit : changes.blits) {
            if (auto moved = move(blit))
                painted.add(*moved);
            else
                damage.add(blit.area);
        }
        Region pixels = damage.pixelsAt(frame_.scale(), pixelBounds());
        painted.add(pixels);
        if (!pixels.isEmpty())
            drawPart(pixels);
    }
    if (painted.isEmpty()) {
        for (auto& window : Screen::main().windows())
            window->clearNeedsRedraw();
    }
    if (showsDrawnAreas_ && !painted.isEmpty())
        tint(painted);
    return painted;
}

std::optional<Rect> FramePainter::move(const DamageTracker::Blit& blit)
{
    constexpr double kRoundingError = 1e-6;
    double scale = frame_.scale();
    auto whole = [&](double points, double& pixels) {
        pixels = std::round(points * scale);
        return std::abs(points * scale - pixels) < kRoundingError;
    };
    double x, y, width, height, dx, dy;
    if (!whole(blit.area.x(), x) || !whole(blit.area.y(), y) || !whole(blit.area.width(), width)
        || !whole(blit.area.height(), height) || !whole(blit.by.width, dx) || !whole(blit.by.height, dy))
        return std::nullopt;
    Rect area = Rect(x, y, width, height).intersection(pixelBounds());
    Rect to = area.intersection(area.offsetBy(dx, dy));
    if (to.isEmpty())
        return std::nullopt;
    // Rows are taken in the order that reads each before it is written over.
    auto left = std::size_t(to.x());
    auto count = std::size_t(to.width());
    auto fromLeft = std::size_t(to.x() - dx);
    int top = int(to.y()), bottom = int(to.maxY()), step = dy > 0 ? -1 : 1;
    for (int row = dy > 0 ? bottom - 1 : top; row >= top && row < bottom; row += step) {
        const std::uint32_t* from = frame_.row(row - int(dy)) + fromLeft;
        std::memmove(frame_.row(row) + left, from, count * sizeof(std::uint32_t));
    }
    return to;
}

void FramePainter::drawWhole()
{
    drawsWhole_ = false;
    frame_.fill(kScreenBackground);
    gfx::Context context(frame_);
    Renderer::drawScreen(context, nullptr, Renderer::Pictures::Kept);
}

void FramePainter::drawPart(const Region& pixels)
{
    for (const Rect& rect : pixels.rects())
        frame_.fill(kScreenBackground, rect);
    gfx::Context context(frame_);
    Region area = inPoints(pixels, frame_.scale());
    context.clipToPixels(pixels);
    Renderer::drawScreen(context, &area, Renderer::Pictures::Kept);
}

void FramePainter::tint(const Region& pixels)
{
    Color color = kDrawnAreaTints[framesTinted_++ % std::size(kDrawnAreaTints)];
    gfx::Context context(frame_);
    Region points = inPoints(pixels, frame_.scale());
    for (const Rect& rect : points.rects()) {
        context.fillRect(rect, color);
        context.strokeRect(rect.insetBy(0.5, 0.5), color.withAlpha(1));
    }
}

} // namespace ui
