#include "platform/ui/Renderer.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/PixelPool.h"
#include "platform/ui/DamageTracker.h"
#include "platform/ui/DrawCounts.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/detail/DrawnStyle.h"
#include "platform/ui/detail/KeptLayer.h"

namespace ui {

struct Renderer::ViewAccess {
    static std::unique_ptr<detail::KeptLayer>& keptLayer(View& view) { return view.keptLayer_; }
};

namespace {

    using detail::DrawnStyle;
    using RendererAccess = Renderer::ViewAccess;

    gfx::Path roundedPath(const Layer& layer, const Rect& rect, double inset)
    {
        Rect box = rect.insetBy(inset, inset);
        double radius = std::max(0.0, layer.cornerRadius() - inset);
        if (radius <= 0)
            return gfx::Path::rect(box);
        auto corner = [&](CornerMask mask) { return contains(layer.maskedCorners(), mask) ? radius : 0.0; };
        return gfx::Path::roundedRect(box,
            gfx::CornerRadii { corner(CornerMask::MinXMinY), corner(CornerMask::MaxXMinY), corner(CornerMask::MaxXMaxY),
                corner(CornerMask::MinXMaxY) });
    }

    // Whether `area` lies well inside the convex `shape`: its four corners, a point further out, do.
    // The point of room is far more than any flattening of the shape's curves moves its edge, here
    // or where the shape is drawn.
    bool liesInsideConvex(const Rect& area, const gfx::Path& shape)
    {
        Rect grown = area.insetBy(-1, -1);
        return shape.contains({ grown.minX(), grown.minY() }) && shape.contains({ grown.maxX(), grown.minY() })
            && shape.contains({ grown.minX(), grown.maxY() }) && shape.contains({ grown.maxX(), grown.maxY() });
    }

    // Draws only the shadow of `shape`: the area of `covered` (what the view paints over it) is
    // clipped away, so the shadow never shows through the view's own background. When `covered` is
    // convex and the clip lies inside it (a redraw of a key on a panel), none of the shadow shows and
    // its mask is not painted at all.
    void drawShapeShadow(gfx::Context& context, const gfx::Path& shape, const gfx::Path& covered, bool coveredIsConvex,
        const gfx::Shadow& shadow)
    {
        if (coveredIsConvex && liesInsideConvex(context.clipBounds(), covered))
            return;
        double margin = shadow.blurRadius * 3 + std::abs(shadow.offset.width) + std::abs(shadow.offset.height) + 2;
        Rect reach = shape.boundingBox().unionWith(covered.boundingBox()).insetBy(-margin, -margin);
        gfx::Path outside = gfx::Path::rect(reach);
        outside.addPath(covered);
        gfx::Context::SavedState saved(context);
        context.clipToPath(outside, gfx::FillRule::EvenOdd);
        context.setShadow(shadow);
        context.fillPath(shape, shadow.color.withAlpha(1));
    }

    // What a frame draws: everything, or only the views that reach `area` (in the coordinates of
    // the surface drawn on: the screen, or a layered view's picture), for a frame of which only that
    // area is kept (see FramePainter). A pass that keeps pictures draws layered views through the
    // pictures kept in them, brought up to date where DamageTracker says they changed; one that
    // does not (a picture of the screen for a test, a snapshot) draws each picture afresh.
    struct Pass {
        const Region* area = nullptr;
        double scale = 1;
        bool keepsPictures = false;
        Renderer::Layers layers;

        bool skips(const View& view) const
        {
            return area && DamageTracker::isOutside(view, *area, scale, layers.until);
        }
        bool isWhole() const { return layers.from == 0 && layers.until == UINT64_MAX; }
        bool holds(std::uint64_t order) const { return order >= layers.from && order < layers.until; }
    };

    // Which parts of a view a pass draws: its own drawing under its subviews (shadow, background,
    // content) and its border over them.
    struct Parts {
        bool own = true;
        bool border = true;
    };

    // A view not numbered by the last collect() goes with the views drawn last.
    std::optional<Parts> partsIn(const View& view, const Pass& pass)
    {
        if (pass.isWhole())
            return Parts {};
        auto order = DamageTracker::orderOf(view);
        std::uint64_t first = order ? order->first : UINT64_MAX - 1;
        std::uint64_t last = order ? order->last : first;
        if (last < pass.layers.from || first >= pass.layers.until)
            return std::nullopt;
        return Parts { pass.holds(first), pass.holds(last) };
    }

    void drawTree(View& view, gfx::Context& context, bool placeInSuperview, const Pass& pass);

    // Background, content, subviews and border of a view, in its bounds coordinates.
    void drawBody(View& view, const DrawnStyle& style, gfx::Context& context, bool shadowDrawn, const Pass& pass,
        Parts parts = {})
    {
        const Layer& layer = view.layer();
        const Rect& bounds = style.shown.bounds;
        gfx::Path shape = roundedPath(layer, bounds, 0);
        if (layer.mask())
            context.clipToPath(*layer.mask());
        if (parts.own) {
            ++DrawCounts::current().viewsDrawn;
            if (!shadowDrawn && style.shadow) {
                gfx::Path shadowShape = layer.shadowPath() ? *layer.shadowPath() : shape;
                bool painted = !style.shown.backgroundColor.isClear();
                // The view's own shape is a rounded rectangle, convex; a shadow path may be any shape.
                drawShapeShadow(context, shadowShape, painted ? shape : shadowShape, painted, *style.shadow);
            }
            if (!style.shown.backgroundColor.isClear())
                context.fillPath(shape, style.shown.backgroundColor);
        }
        {
            gfx::Context::SavedState saved(context);
            if (view.clipsToBounds())
                context.clipToPath(shape);
            if (parts.own)
                view.draw(context, bounds);
            for (auto& subview : view.subviews())
                drawTree(*subview, context, true, pass);
        }
        if (parts.border && layer.borderWidth() > 0 && !layer.borderColor().isClear()) {
            gfx::StrokeStyle stroke;
            stroke.lineWidth = layer.borderWidth();
            context.strokePath(roundedPath(layer, bounds, layer.borderWidth() / 2), layer.borderColor(), stroke);
        }
    }

    // The part of a number past the last whole one, 0 for what is within a rounding error of one.
    double fraction(double value)
    {
        constexpr double kRoundingError = 1e-6;
        double whole = std::round(value);
        if (std::abs(value - whole) < kRoundingError)
            return 0;
        return value - std::floor(value);
    }

    // Whether a picture drawn through `toPoints` is put down pixel for pixel.
    bool isOnPixels(const gfx::AffineTransform& toPoints)
    {
        return toPoints.b == 0 && toPoints.c == 0 && std::abs(toPoints.a - 1) < 1e-9 && std::abs(toPoints.d - 1) < 1e-9;
    }

    // How the picture of a view lies on the pixels of the context it is put down in, `toPoints`
    // from its bounds coordinates now and `standing` as the view stands unturned and unscaled.
    detail::KeptLayer::Grid gridFor(View& view, const gfx::Context& context, const gfx::AffineTransform& toPoints,
        const gfx::AffineTransform& standing)
    {
        detail::KeptLayer::Grid grid;
        grid.area = DamageTracker::pictureArea(view);
        grid.scale = context.scale();
        grid.generation = DamageTracker::pictureGeneration();
        const gfx::AffineTransform& placed = isOnPixels(toPoints) ? toPoints : standing;
        if (isOnPixels(placed)) {
            Point corner = placed.apply(grid.area.origin);
            grid.phase = { fraction(corner.x * grid.scale), fraction(corner.y * grid.scale) };
        }
        return grid;
    }

    // The rectangles of `changed` (the view's bounds coordinates) on the pixels of the picture.
    Region pixelsOf(const Region& changed, const detail::KeptLayer& kept)
    {
        const auto& grid = kept.grid;
        Rect picture(0, 0, kept.picture.pixelWidth(), kept.picture.pixelHeight());
        Region pixels;
        for (const Rect& rect : changed.rects()) {
            Rect inPixels((rect.x() - grid.area.x()) * grid.scale + grid.phase.x,
                (rect.y() - grid.area.y()) * grid.scale + grid.phase.y, rect.width() * grid.scale,
                rect.height() * grid.scale);
            Rect whole = inPixels.integral().intersection(picture);
            if (!whole.isEmpty())
                pixels.add(whole);
        }
        return pixels;
    }

    // Draws the view's body into its picture: all of it, or only `changed` (bounds coordinates).
    void drawPicture(
        View& view, const DrawnStyle& style, detail::KeptLayer& kept, const Region* changed, const Pass& pass)
    {
        const auto& grid = kept.grid;
        Region pixels;
        if (changed) {
            pixels = pixelsOf(*changed, kept);
            if (pixels.isEmpty())
                return;
            for (const Rect& rect : pixels.rects())
                kept.picture.fill(gfx::Color::clear(), rect);
        }
        {
            gfx::Context context(kept.picture);
            if (changed)
                context.clipToPixels(pixels);
            context.translate(grid.phase.x / grid.scale - grid.area.x(), grid.phase.y / grid.scale - grid.area.y());
            Pass inside { changed, grid.scale, pass.keepsPictures, {} };
            drawBody(view, style, context, style.hasGroupShadow(), inside);
        }
        if (style.hasGroupShadow()) {
            if (changed && kept.shadowMask && kept.shadowMask->shadow() == *style.shadow)
                kept.shadowMask->update(kept.picture, pixels);
            else
                kept.shadowMask.emplace(kept.picture, *style.shadow);
        } else {
            kept.shadowMask.reset();
        }
    }

    // A new picture of the view on `grid`, in memory kept from pictures that went (a screen opened
    // and closed again and again takes the same pages each time).
    std::unique_ptr<detail::KeptLayer> makePicture(
        View& view, const DrawnStyle& style, const detail::KeptLayer::Grid& grid, const Pass& pass)
    {
        ++DrawCounts::current().picturesMade;
        int width = int(std::ceil(grid.area.width() * grid.scale + grid.phase.x - 1e-6));
        int height = int(std::ceil(grid.area.height() * grid.scale + grid.phase.y - 1e-6));
        auto kept = std::unique_ptr<detail::KeptLayer>(new detail::KeptLayer {
            grid, gfx::PixelPool::bitmap(std::max(width, 1), std::max(height, 1), grid.scale), {} });
        drawPicture(view, style, *kept, nullptr, pass);
        return kept;
    }

    // Draws a layered view (a group with a shadow, a group that fades, a view that only moves):
    // its picture, kept from earlier frames or made now, put down with the group's shadow.
    // `standing` is the context's transform for the view standing unturned and unscaled.
    void drawLayered(View& view, const DrawnStyle& style, gfx::Context& context, const gfx::AffineTransform& standing,
        const Pass& pass)
    {
        gfx::AffineTransform toPoints = context.transform();
        auto grid = gridFor(view, context, toPoints, standing);
        if (grid.area.isEmpty())
            return;
        std::unique_ptr<detail::KeptLayer> fresh;
        detail::KeptLayer* kept = nullptr;
        if (pass.keepsPictures) {
            auto& slot = RendererAccess::keptLayer(view);
            auto changes = DamageTracker::takePictureChanges(view);
            if (!slot || changes.whole || !(slot->grid == grid)) {
                slot = makePicture(view, style, grid, pass);
            } else if (!changes.changed.isEmpty()) {
                drawPicture(view, style, *slot, &changes.changed, pass);
            }
            kept = slot.get();
        } else {
            fresh = makePicture(view, style, grid, pass);
            kept = fresh.get();
        }

        double alpha = style.opacity;
        if (isOnPixels(toPoints)) {
            Point corner = toPoints.apply(grid.area.origin);
            Point pixel { std::round(corner.x * grid.scale - grid.phase.x),
                std::round(corner.y * grid.scale - grid.phase.y) };
            if (kept->shadowMask)
                kept->shadowMask->paintAtPixel(context, pixel, alpha);
            context.drawBitmapAtPixel(kept->picture, pixel, alpha);
            return;
        }
        // The picture's first pixel lies `phase` pixels before the area's corner.
        Rect rect(grid.area.x() - grid.phase.x / grid.scale, grid.area.y() - grid.phase.y / grid.scale,
            kept->picture.pixelWidth() / grid.scale, kept->picture.pixelHeight() / grid.scale);
        if (kept->shadowMask)
            kept->shadowMask->paintInto(context, rect, alpha);
        context.drawImageQuickly(kept->picture, rect, alpha);
    }

    void drawTree(View& view, gfx::Context& context, bool placeInSuperview, const Pass& pass)
    {
        DrawnStyle style = DrawnStyle::of(view);
        if (!DrawnStyle::isDrawn(view, style) || pass.skips(view))
            return;
        auto parts = partsIn(view, pass);
        // A layered view goes whole with the pass of its own place: nothing of its picture is on
        // the screen's order apart from it.
        if (!parts || (style.layered && !parts->own))
            return;
        gfx::Context::SavedState saved(context);
        const Rect& bounds = style.shown.bounds;
        // Where a layered view's bounds coordinates land standing (see DrawnStyle::standingToSuperview).
        gfx::AffineTransform standing;
        if (style.layered) {
            standing = placeInSuperview ? DrawnStyle::standingToSuperview(view)
                                        : gfx::AffineTransform::makeTranslation(-bounds.x(), -bounds.y());
            standing = standing.concat(context.transform());
        }
        if (placeInSuperview) {
            context.translate(style.shown.center.x, style.shown.center.y);
            context.concat(style.shown.transform);
            if (style.extraRotation != 0)
                context.rotate(style.extraRotation);
            if (style.extraScale != 1)
                context.scaleBy(style.extraScale, style.extraScale);
            context.translate(-bounds.width() / 2, -bounds.height() / 2);
        }
        context.translate(-bounds.x(), -bounds.y());
        if (view.clipsToBounds() && view.layer().cornerRadius() <= 0)
            context.clipToRect(bounds);

        // A view with a see-through alpha and subviews fades as one picture, a shadow with no
        // shape to follow takes the outline of everything the view draws, and what moves without
        // changing inside is drawn once: all go through a picture of their own.
        if (style.layered) {
            drawLayered(view, style, context, standing, pass);
            return;
        }
        // A plain view's picture stays while DamageTracker follows what changes on it.
        if (style.opacity < 1)
            context.setAlpha(style.opacity);
        drawBody(view, style, context, false, pass, *parts);
    }

} // namespace

void Renderer::drawView(View& view, gfx::Context& context)
{
    drawTree(view, context, false, {});
}

std::shared_ptr<Image> Renderer::imageOfView(View& view, double scale)
{
    Size size = view.bounds().size;
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    if (scale <= 0)
        scale = Screen::main().scale();
    auto bitmap = std::make_shared<gfx::Bitmap>(gfx::Bitmap::withPointSize(size, scale));
    {
        gfx::Context context(*bitmap);
        drawView(view, context);
    }
    return Image::fromBitmap(std::move(bitmap), ImageRenderingMode::AlwaysOriginal);
}

std::shared_ptr<ImageView> Renderer::snapshotView(View& view)
{
    auto snapshot = std::make_shared<ImageView>(imageOfView(view));
    snapshot->setFrame(view.frame());
    return snapshot;
}

void Renderer::drawWindow(Window& window, gfx::Context& context)
{
    drawWindow(window, context, nullptr, Pictures::Afresh, {});
}

void Renderer::drawWindow(
    Window& window, gfx::Context& context, const Region* area, Pictures pictures, const Layers& layers)
{
    gfx::Context::SavedState saved(context);
    Rect frame = window.frame();
    context.translate(frame.x(), frame.y());
    Pass pass { area, context.scale(), pictures == Pictures::Kept, layers };
    drawTree(window, context, false, pass);
    // The focus ring lies over everything the window draws: with the part that draws its last view.
    auto parts = partsIn(window, pass);
    if (pass.isWhole() || (parts && parts->border))
        window.keyboardFocus().drawRing(context);
}

void Renderer::drawScreen(gfx::Context& context, const Region* area, Pictures pictures)
{
    drawScreen(context, area, pictures, {});
}

void Renderer::drawScreen(gfx::Context& context, const Region* area, Pictures pictures, Layers layers)
{
    auto windows = Screen::main().windows();
    for (auto& window : windows) {
        drawWindow(*window, context, area, pictures, layers);
        window->clearNeedsRedraw();
    }
}

} // namespace ui
