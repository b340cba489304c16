#include "platform/ui/FramePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/gfx/Context.h"
#include "platform/gfx/PixelPool.h"
#include "platform/ui/DamageTracker.h"
#include "platform/ui/DrawCounts.h"
#include "platform/ui/KeyboardFocus.h"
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

    // How many pixels the rectangles of `pixels` cover together (they may overlap).
    std::uint64_t pixelCount(const Region& pixels)
    {
        std::vector<double> columns;
        for (const Rect& rect : pixels.rects()) {
            columns.push_back(rect.minX());
            columns.push_back(rect.maxX());
        }
        std::sort(columns.begin(), columns.end());
        std::uint64_t count = 0;
        for (std::size_t i = 1; i < columns.size(); ++i) {
            double left = columns[i - 1];
            double right = columns[i];
            if (right <= left)
                continue;
            // The rows the rectangles across this band of columns cover, joined where they overlap.
            std::vector<std::pair<double, double>> rows;
            for (const Rect& rect : pixels.rects()) {
                if (rect.minX() <= left && rect.maxX() >= right)
                    rows.emplace_back(rect.minY(), rect.maxY());
            }
            std::sort(rows.begin(), rows.end());
            double covered = 0;
            double reached = -1e18;
            for (auto [top, bottom] : rows) {
                top = std::max(top, reached);
                if (bottom > top)
                    covered += bottom - top;
                reached = std::max(reached, bottom);
            }
            count += std::uint64_t(std::llround(covered * (right - left)));
        }
        return count;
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
    followUnderlay(changes);
    if (drawsWhole_ || !isWholeNumber(frame_.scale())) {
        drawWhole();
        painted.add(pixelBounds());
    } else if (damage.pixelsAt(frame_.scale(), pixelBounds()).contains(pixelBounds())) {
        if (underlay_)
            drawOverUnderlay(Region(pixelBounds()), changes);
        else
            drawWhole();
        painted.add(pixelBounds());
    } else {
        for (const auto& blit : changes.blits) {
            auto moved = move(blit);
            if (!moved) {
                damage.add(blit.area);
                continue;
            }
            painted.add(*moved);
            // A focus ring is drawn over the views, and the last frame's went along with the pixels
            // of the list: where its pixels lay and where they went are drawn again, which leaves
            // the one ring the focus places.
            for (const Rect& ring : rings_) {
                for (const Rect& place : { ring, ring.offsetBy(blit.by.width, blit.by.height) }) {
                    if (place.intersects(blit.area))
                        damage.add(place.intersection(blit.area));
                }
            }
        }
        Region pixels = damage.pixelsAt(frame_.scale(), pixelBounds());
        painted.add(pixels);
        if (!pixels.isEmpty() && underlay_)
            drawOverUnderlay(pixels, changes);
        else if (!pixels.isEmpty())
            drawPart(pixels);
    }
    if (painted.isEmpty()) {
        for (auto& window : Screen::main().windows())
            window->clearNeedsRedraw();
    }
    rings_.clear();
    for (auto& window : Screen::main().windows()) {
        if (auto ring = window->keyboardFocus().ringArea())
            rings_.push_back(*ring);
    }
    // The frame in which the animations ended (the last one that moves a view) still took the
    // underlay's pixels; the next frames need it no more.
    if (!changes.animates)
        underlay_.reset();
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

void FramePainter::followUnderlay(const DamageTracker::FrameChanges& changes)
{
    auto movesBelow = [&](std::uint64_t order) {
        return std::any_of(
            changes.blitOrders.begin(), changes.blitOrders.end(), [&](std::uint64_t blit) { return blit < order; });
    };
    if (underlay_) {
        // As many views come before its last one as when it was made: any other change among them
        // is damage, which brings it up to date.
        auto last = underlay_->last.lock();
        auto order = last ? DamageTracker::orderOf(*last) : std::nullopt;
        if (drawsWhole_ || !order || order->first + 1 != underlay_->order || movesBelow(underlay_->order))
            underlay_.reset();
    }
    if (underlay_ || !changes.animates || changes.drawnBeforeAnimated.expired() || drawsWhole_
        || !isWholeNumber(frame_.scale()) || movesBelow(changes.firstAnimatedOrder))
        return;
    underlay_.emplace(Underlay { gfx::PixelPool::bitmap(frame_.pixelWidth(), frame_.pixelHeight(), frame_.scale()),
        changes.drawnBeforeAnimated, changes.firstAnimatedOrder, Region(pixelBounds()) });
}

void FramePainter::drawOverUnderlay(const Region& pixels, const DamageTracker::FrameChanges& changes)
{
    Underlay& underlay = *underlay_;
    double scale = frame_.scale();
    // 1. The underlay where this frame needs it and it is out of date: where a view in it changed,
    //    or it was never drawn. An opaque view drawn over it hides it, as it hides it in the frame.
    for (const auto& change : changes.changes) {
        if (change.order < underlay.order)
            underlay.stale.add(Region(change.area).pixelsAt(scale, pixelBounds()).bounds());
    }
    Region needed = pixels;
    for (const auto& opaque : changes.opaque) {
        if (opaque.order >= underlay.order)
            needed = needed.minus(Region::wholePixelsInside(opaque.area, scale));
    }
    Region below = needed.intersection(underlay.stale);
    if (!below.isEmpty()) {
        DrawCounts::current().pixelsDrawn += pixelCount(below);
        for (const Rect& rect : below.rects())
            underlay.picture.fill(kScreenBackground, rect);
        gfx::Context context(underlay.picture);
        Region area = below.pointsAt(scale);
        context.clipToPixels(below);
        Renderer::drawScreen(context, &area, Renderer::Pictures::Kept, { 0, underlay.order });
        for (const Rect& rect : below.rects())
            underlay.stale = underlay.stale.minus(rect);
    }

    // 2. The frame: the underlay's pixels where no opaque view of the animation paints over them,
    //    and the views from its first one up over them.
    for (const Rect& rect : needed.rects()) {
        auto left = std::size_t(rect.x());
        auto count = std::size_t(rect.width());
        for (int row = int(rect.y()); row < int(rect.maxY()); ++row)
            std::memcpy(frame_.row(row) + left, underlay.picture.row(row) + left, count * sizeof(std::uint32_t));
    }
    DrawCounts::current().pixelsDrawn += pixelCount(pixels);
    gfx::Context context(frame_);
    Region area = pixels.pointsAt(scale);
    context.clipToPixels(pixels);
    Renderer::drawScreen(context, &area, Renderer::Pictures::Kept, { underlay.order, UINT64_MAX });
}

void FramePainter::drawWhole()
{
    drawsWhole_ = false;
    DrawCounts::current().pixelsDrawn += std::uint64_t(frame_.pixelWidth()) * std::uint64_t(frame_.pixelHeight());
    frame_.fill(kScreenBackground);
    gfx::Context context(frame_);
    Renderer::drawScreen(context, nullptr, Renderer::Pictures::Kept);
}

void FramePainter::drawPart(const Region& pixels)
{
    DrawCounts::current().pixelsDrawn += pixelCount(pixels);
    for (const Rect& rect : pixels.rects())
        frame_.fill(kScreenBackground, rect);
    gfx::Context context(frame_);
    Region area = pixels.pointsAt(frame_.scale());
    context.clipToPixels(pixels);
    Renderer::drawScreen(context, &area, Renderer::Pictures::Kept);
}

void FramePainter::tint(const Region& pixels)
{
    Color color = kDrawnAreaTints[framesTinted_++ % std::size(kDrawnAreaTints)];
    gfx::Context context(frame_);
    Region points = pixels.pointsAt(frame_.scale());
    for (const Rect& rect : points.rects()) {
        context.fillRect(rect, color);
        context.strokeRect(rect.insetBy(0.5, 0.5), color.withAlpha(1));
    }
}

} // namespace ui
