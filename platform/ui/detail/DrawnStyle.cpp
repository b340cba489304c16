#include "platform/ui/detail/DrawnStyle.h"

namespace ui::detail {

DrawnStyle DrawnStyle::of(const View& view)
{
    const Layer& layer = view.layer();
    DrawnStyle style;
    style.shown = view.presentation();
    style.opacity = layer.presentationValue("opacity").value_or(style.shown.alpha);
    style.extraRotation = layer.presentationValue("transform.rotation").value_or(0);
    style.extraScale = layer.presentationValue("transform.scale").value_or(1);
    if (layer.shadowOpacity() > 0) {
        style.shadow
            = gfx::Shadow { layer.shadowColor(), layer.shadowOffset(), layer.shadowRadius(), layer.shadowOpacity() };
    }
    style.shapeShadow = layer.shadowPath() || !style.shown.backgroundColor.isClear();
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

} // namespace ui::detail
