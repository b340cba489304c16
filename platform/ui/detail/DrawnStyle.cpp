#include "platform/ui/detail/DrawnStyle.h"

#include <cmath>

#include "platform/ui/Screen.h"

namespace ui::detail {

namespace {

    // A whole number of the screen's pixels, in points.
    double wholePixels(double points)
    {
        double scale = Screen::main().drawingScale();
        return scale > 0 ? std::round(points * scale) / scale : points;
    }

    // Moves an animated position (the centre, the translation of a transform that only moves) to
    // a whole number of pixels away from the model's.
    void snapToPixelsFromEnd(const View& view, View::Presentation& shown)
    {
        Point center = view.center();
        if (!(shown.center == center))
            shown.center = { center.x + wholePixels(shown.center.x - center.x),
                center.y + wholePixels(shown.center.y - center.y) };
        const AffineTransform& model = view.transform();
        AffineTransform& transform = shown.transform;
        bool onlyMoved
            = transform.a == model.a && transform.b == model.b && transform.c == model.c && transform.d == model.d;
        if (onlyMoved && !(transform == model)) {
            transform.tx = model.tx + wholePixels(transform.tx - model.tx);
            transform.ty = model.ty + wholePixels(transform.ty - model.ty);
        }
    }

} // namespace

DrawnStyle DrawnStyle::of(const View& view)
{
    const Layer& layer = view.layer();
    DrawnStyle style;
    style.shown = view.presentation();
    style.opacity = style.shown.alpha;
    if (layer.hasAnimations()) {
        style.opacity = layer.presentationValue("opacity").value_or(style.shown.alpha);
        style.extraRotation = layer.presentationValue("transform.rotation").value_or(0);
        style.extraScale = layer.presentationValue("transform.scale").value_or(1);
    }
    if (layer.shadowOpacity() > 0) {
        style.shadow
            = gfx::Shadow { layer.shadowColor(), layer.shadowOffset(), layer.shadowRadius(), layer.shadowOpacity() };
    }
    style.shapeShadow = layer.shadowPath() || !style.shown.backgroundColor.isClear();
    bool onlyPlaced = (view.isAnimating() || layer.hasAnimations())
        && (!view.isAnimating() || view.isAnimatingOnlyPlacement()) && !layer.animatesContent();
    style.layered = style.hasGroupShadow() || style.fadesAsGroup(view) || (onlyPlaced && !view.subviews().empty());
    if (style.layered)
        snapToPixelsFromEnd(view, style.shown);
    return style;
}

AffineTransform DrawnStyle::toSuperview() const
{
    // The steps the renderer takes, the last one applied first.
    const Rect& bounds = shown.bounds;
    AffineTransform toSuper = AffineTransform::makeTranslation(shown.center.x, shown.center.y);
    toSuper = shown.transform.concat(toSuper);
    if (extraRotation != 0)
        toSuper = toSuper.rotated(extraRotation);
    if (extraScale != 1)
        toSuper = toSuper.scaled(extraScale, extraScale);
    return toSuper.translated(-bounds.width() / 2, -bounds.height() / 2).translated(-bounds.x(), -bounds.y());
}

AffineTransform DrawnStyle::standingToSuperview(const View& view)
{
    const Rect& bounds = view.bounds();
    const AffineTransform& transform = view.transform();
    bool onlyMoves = transform.a == 1 && transform.b == 0 && transform.c == 0 && transform.d == 1;
    AffineTransform toSuper = AffineTransform::makeTranslation(view.center().x, view.center().y);
    if (onlyMoves)
        toSuper = transform.concat(toSuper);
    return toSuper.translated(-bounds.width() / 2, -bounds.height() / 2).translated(-bounds.x(), -bounds.y());
}

} // namespace ui::detail
