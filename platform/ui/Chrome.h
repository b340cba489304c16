#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace gfx {
class Context;
}

namespace ui {

enum class ChevronDirection { Left, Right, Up, Down };

// The standard chrome every control draws the same way: the rounded fill behind buttons, hairline
// separators, chevrons, focus rings and the small glyphs of text fields (clear button, magnifier).
// Controls call these from draw(); nothing here keeps state. Main thread only (it draws).
namespace chrome {

    // Shared palette of the chrome, so that controls made by different hands match.
    inline constexpr Color kSeparatorColor = Color::fromRGBA8(200, 199, 204);
    inline constexpr Color kFieldFillColor = Color::fromRGBA8(142, 142, 147, 31); // search and rounded fields
    inline constexpr Color kPlaceholderColor = Color::fromRGBA8(60, 60, 67, 77);
    inline constexpr Color kTrackOffColor = Color::fromRGBA8(120, 120, 128, 41); // switch track when off
    inline constexpr Color kDisabledTextColor = Color::fromRGBA8(60, 60, 67, 77);
    inline constexpr double kHairline = 0.5;

    // A filled rounded rectangle, the background of bordered buttons, segments and bezels.
    void drawButtonBackground(gfx::Context& context, const Rect& rect, Color fill, double cornerRadius);
    // A hairline along the bottom edge of `rect` (horizontal) or its right edge (vertical).
    void drawSeparator(gfx::Context& context, const Rect& rect, Color color = kSeparatorColor);
    void drawVerticalSeparator(gfx::Context& context, const Rect& rect, Color color = kSeparatorColor);
    // An open chevron centred in `rect`, its stroke scaled to the rect's size.
    void drawChevron(gfx::Context& context, const Rect& rect, Color color, ChevronDirection direction);
    // A soft 2-point ring just outside `rect`, in the tint: a field being edited.
    void drawFocusRing(gfx::Context& context, const Rect& rect, double cornerRadius, Color tint, double opacity = 0.6);
    // How far the keyboard's ring (drawKeyFocusRing) reaches outside its rectangle.
    inline constexpr double kKeyFocusRingOutset = 3;
    // The keyboard's focus ring around `rect`: a 2-point line in `color` just outside it, edged on
    // both sides by a 1-point line in black or white, whichever stands further from `color`. The
    // two tones tell the ring from any fill under or around it, the control's own colour
    // included: what one of them matches, the other stands out from.
    void drawKeyFocusRing(gfx::Context& context, const Rect& rect, double cornerRadius, Color color);
    // The edge drawKeyFocusRing gives a ring in `color`.
    Color keyFocusRingEdgeColor(Color color);
    // A rounded rect outline: the bezel and line border styles of text fields.
    void drawBorder(gfx::Context& context, const Rect& rect, Color color, double cornerRadius, double width = 1);
    // A filled circle with a cross cut out: the clear button of text fields.
    void drawClearGlyph(gfx::Context& context, const Rect& rect, Color color);
    // A magnifying glass: the search field's icon.
    void drawMagnifier(gfx::Context& context, const Rect& rect, Color color);
    // A tick: the checkmark accessory and chosen rows.
    void drawCheckmark(gfx::Context& context, const Rect& rect, Color color);

} // namespace chrome

} // namespace ui
