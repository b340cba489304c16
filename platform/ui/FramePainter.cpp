#include "platform/ui/FramePainter.h"

#include <algorithm>
#include <cmath>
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
    Region damage = DamageTracker::collect();
    Region painted;
    if (drawsWhole_ || !isWholeNumber(frame_.scale())
        || damage.pixelsAt(frame_.scale(), pixelBounds()).contains(pixelBounds())) {
        drawWhole();
        painted.add(pixelBounds());
    } else if (!damage.isEmpty()) {
        painted = damage.pixelsAt(frame_.scale(), pixelBounds());
        drawPart(painted);
    } else {
        for (auto& window : Screen::main().windows())
            window->clearNeedsRedraw();
    }
    if (showsDrawnAreas_ && !painted.isEmpty())
        tint(painted);
    return painted;
}

void FramePainter::drawWhole()
{
    drawsWhole_ = false;
    frame_.fill(kScreenBackground);
    gfx::Context context(frame_);
    Renderer::drawScreen(context);
}

void FramePainter::drawPart(const Region& pixels)
{
    if (!scratch_)
        scratch_.emplace(frame_.pixelWidth(), frame_.pixelHeight(), frame_.scale());
    for (const Rect& rect : pixels.rects())
        scratch_->fill(kScreenBackground, rect);
    {
        gfx::Context context(*scratch_);
        Region area = inPoints(pixels, frame_.scale());
        Renderer::drawScreen(context, &area);
    }
    for (const Rect& rect : pixels.rects()) {
        auto left = std::size_t(rect.x());
        auto width = std::size_t(rect.width());
        for (int y = int(rect.y()); y < int(rect.maxY()); ++y)
            std::copy_n(scratch_->row(y) + left, width, frame_.row(y) + left);
    }
}

void FramePainter::tint(const Region& pixels)
{
    Color color = kDrawnAreaTints[framesTinted_++ % std::size(kDrawnAreaTints)];
    gfx::Context context(frame_);
    const Region area = inPoints(pixels, frame_.scale()); // kept: the loop walks its rects
    for (const Rect& rect : area.rects()) {
        context.fillRect(rect, color);
        context.strokeRect(rect.insetBy(0.5, 0.5), color.withAlpha(1));
    }
}

} // namespace ui
