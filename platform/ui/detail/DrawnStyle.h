#pragma once

#include <optional>

#include "platform/gfx/Gradient.h"
#include "platform/ui/View.h"

namespace ui::detail {

// How a view is drawn this frame: its presentation (model values with running animations applied)
// and the values of its layer's running key-path animations. ui::Renderer draws with it and
// ui::DamageTracker works out from it where the drawing lands, so both read it here.
struct DrawnStyle {
    View::Presentation shown;
    double opacity = 1;
    double extraRotation = 0;
    double extraScale = 1;
    std::optional<gfx::Shadow> shadow;
    // The shadow follows a shape (the layer's shadow path or the painted background); without one
    // it takes the outline of everything the view and its subviews draw, through an offscreen group.
    bool shapeShadow = false;
    // The view and its subviews are drawn into a picture of their own, which is put down where the
    // view is shown (see KeptLayer): a group with a shadow, a group that fades, and a view with
    // subviews that moves, turns, scales or fades without changing inside. The animated position of
    // such a view stays a whole number of device pixels away from where it ends up, so that its
    // picture falls on the pixels as at the end.
    bool layered = false;

    static DrawnStyle of(const View& view);

    // Whether the view is drawn at all; when not, neither are its subviews.
    static bool isDrawn(const View& view, const DrawnStyle& style)
    {
        return !view.isHidden() && style.opacity >= kInvisibleAlpha;
    }
    bool hasGroupShadow() const { return shadow && !shapeShadow; }
    // Whether the view and its subviews fade as one picture.
    bool fadesAsGroup(const View& view) const { return opacity < 1 && !view.subviews().empty(); }

    // The transform from the view's bounds coordinates to its superview's, as the renderer places it.
    AffineTransform toSuperview() const;
    // The same for the view standing unturned and unscaled: placed by its model centre and bounds,
    // and moved by its model transform only when that transform only moves it. A picture put down
    // through a turn or a scale lies on the pixels as it would there, so that the picture of a
    // popup zooming in is the picture of it standing, and of it zooming out again.
    static AffineTransform standingToSuperview(const View& view);
};

} // namespace ui::detail
