#include "platform/ui/Renderer.h"

#include <cmath>
#include <utility>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/ui/DamageTracker.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/detail/DrawnStyle.h"

namespace ui {

namespace {

    using detail::DrawnStyle;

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

    // Draws only the shadow of `shape`: the area of `covered` (what the view paints over it) is
    // clipped away, so the shadow never shows through the view's own background.
    void drawShapeShadow(
        gfx::Context& context, const gfx::Path& shape, const gfx::Path& covered, const gfx::Shadow& shadow)
    {
        double margin = shadow.blurRadius * 3 + std::abs(shadow.offset.width) + std::abs(shadow.offset.height) + 2;
        Rect reach = shape.boundingBox().unionWith(covered.boundingBox()).insetBy(-margin, -margin);
        gfx::Path outside = gfx::Path::rect(reach);
        outside.addPath(covered);
        gfx::Context::SavedState saved(context);
        context.clipToPath(outside, gfx::FillRule::EvenOdd);
        context.setShadow(shadow);
        context.fillPath(shape, shadow.color.withAlpha(1));
    }

    // What a frame draws: everything, or only the views that reach `area` (screen coordinates), for
    // a frame of which only that area is kept (see FramePainter).
    struct Pass {
        const Region* area = nullptr;
        double scale = 1;

        bool skips(const View& view) const { return area && DamageTracker::isOutside(view, *area, scale); }
    };

    template <typename Draw>
    void drawOffscreen(gfx::Context& context, double alpha, const std::optional<gfx::Shadow>& shadow, Draw&& draw)
    {
        gfx::AffineTransform toDevice = context.transform();
        // The shadow's blur reads what the group draws around the pixels the clip lets through.
        double reach = shadow ? shadow->reach() : 0;
        Rect area = toDevice.apply(context.clipBounds()).insetBy(-reach, -reach).integral();
        if (area.isEmpty())
            return;
        auto image = gfx::Bitmap::withPointSize(area.size, context.scale());
        {
            gfx::Context offscreen(image);
            offscreen.translate(-area.x(), -area.y());
            offscreen.concat(toDevice);
            draw(offscreen);
        }
        auto back = toDevice.inverted();
        if (!back)
            return;
        gfx::Context::SavedState saved(context);
        context.concat(*back);
        if (shadow)
            context.setShadow(*shadow);
        context.drawImage(image, area, alpha);
    }

    void drawTree(View& view, gfx::Context& context, bool placeInSuperview, const Pass& pass);

    // Background, content, subviews and border of a view, in its bounds coordinates.
    void drawBody(View& view, const DrawnStyle& style, gfx::Context& context, bool shadowDrawn, const Pass& pass)
    {
        const Layer& layer = view.layer();
        const Rect& bounds = style.shown.bounds;
        gfx::Path shape = roundedPath(layer, bounds, 0);
        if (layer.mask())
            context.clipToPath(*layer.mask());
        if (!shadowDrawn && style.shadow) {
            gfx::Path shadowShape = layer.shadowPath() ? *layer.shadowPath() : shape;
            bool painted = !style.shown.backgroundColor.isClear();
            drawShapeShadow(context, shadowShape, painted ? shape : shadowShape, *style.shadow);
        }
        if (!style.shown.backgroundColor.isClear())
            context.fillPath(shape, style.shown.backgroundColor);
        {
            gfx::Context::SavedState saved(context);
            if (view.clipsToBounds())
                context.clipToPath(shape);
            view.draw(context, bounds);
            for (auto& subview : view.subviews())
                drawTree(*subview, context, true, pass);
        }
        if (layer.borderWidth() > 0 && !layer.borderColor().isClear()) {
            gfx::StrokeStyle stroke;
            stroke.lineWidth = layer.borderWidth();
            context.strokePath(roundedPath(layer, bounds, layer.borderWidth() / 2), layer.borderColor(), stroke);
        }
    }

    void drawTree(View& view, gfx::Context& context, bool placeInSuperview, const Pass& pass)
    {
        DrawnStyle style = DrawnStyle::of(view);
        if (!DrawnStyle::isDrawn(view, style) || pass.skips(view))
            return;
        gfx::Context::SavedState saved(context);
        const Rect& bounds = style.shown.bounds;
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

        // A view with a see-through alpha and subviews fades as one picture, and a shadow with no
        // shape to follow takes the outline of everything the view draws: both go through an
        // offscreen image.
        if (style.fadesAsGroup(view) || style.hasGroupShadow()) {
            // The shadow's blur reads what the subviews draw around the painted pixels too, so a
            // shadowed group draws all of its subviews.
            Pass inside = style.hasGroupShadow() ? Pass {} : pass;
            drawOffscreen(context, style.opacity, style.hasGroupShadow() ? style.shadow : std::nullopt,
                [&](gfx::Context& offscreen) { drawBody(view, style, offscreen, !style.shapeShadow, inside); });
            return;
        }
        if (style.opacity < 1)
            context.setAlpha(style.opacity);
        drawBody(view, style, context, false, pass);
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
    drawWindow(window, context, nullptr);
}

void Renderer::drawWindow(Window& window, gfx::Context& context, const Region* area)
{
    gfx::Context::SavedState saved(context);
    Rect frame = window.frame();
    context.translate(frame.x(), frame.y());
    drawTree(window, context, false, Pass { area, context.scale() });
    KeyboardFocus::drawRing(window, context);
}

void Renderer::drawScreen(gfx::Context& context, const Region* area)
{
    auto windows = Screen::main().windows();
    for (auto& window : windows) {
        drawWindow(*window, context, area);
        window->clearNeedsRedraw();
    }
}

} // namespace ui
