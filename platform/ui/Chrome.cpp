#include "platform/ui/Chrome.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

namespace ui::chrome {

void drawButtonBackground(gfx::Context& context, const Rect& rect, Color fill, double cornerRadius)
{
    if (fill.isClear() || rect.isEmpty())
        return;
    context.fillPath(gfx::Path::roundedRect(rect, cornerRadius), fill);
}

void drawSeparator(gfx::Context& context, const Rect& rect, Color color)
{
    context.fillRect(Rect(rect.minX(), rect.maxY() - kHairline, rect.width(), kHairline), color);
}

void drawVerticalSeparator(gfx::Context& context, const Rect& rect, Color color)
{
    context.fillRect(Rect(rect.maxX() - kHairline, rect.minY(), kHairline, rect.height()), color);
}

void drawChevron(gfx::Context& context, const Rect& rect, Color color, ChevronDirection direction)
{
    double half = std::min(rect.width(), rect.height()) * 0.25;
    Point c = rect.center();
    gfx::Path path;
    switch (direction) {
    case ChevronDirection::Right:
        path.moveTo({ c.x - half / 2, c.y - half });
        path.lineTo({ c.x + half / 2, c.y });
        path.lineTo({ c.x - half / 2, c.y + half });
        break;
    case ChevronDirection::Left:
        path.moveTo({ c.x + half / 2, c.y - half });
        path.lineTo({ c.x - half / 2, c.y });
        path.lineTo({ c.x + half / 2, c.y + half });
        break;
    case ChevronDirection::Down:
        path.moveTo({ c.x - half, c.y - half / 2 });
        path.lineTo({ c.x, c.y + half / 2 });
        path.lineTo({ c.x + half, c.y - half / 2 });
        break;
    case ChevronDirection::Up:
        path.moveTo({ c.x - half, c.y + half / 2 });
        path.lineTo({ c.x, c.y - half / 2 });
        path.lineTo({ c.x + half, c.y + half / 2 });
        break;
    }
    gfx::StrokeStyle style;
    style.lineWidth = std::max(1.5, half / 3);
    style.cap = gfx::LineCap::Round;
    style.join = gfx::LineJoin::Round;
    context.strokePath(path, color, style);
}

void drawFocusRing(gfx::Context& context, const Rect& rect, double cornerRadius, Color tint, double opacity)
{
    gfx::StrokeStyle style;
    style.lineWidth = 2;
    context.strokePath(gfx::Path::roundedRect(rect.insetBy(-1, -1), cornerRadius + 1), tint.withAlpha(opacity), style);
}

namespace {

    // The relative luminance of an opaque sRGB colour, 0 (black) to 1 (white).
    double relativeLuminance(Color color)
    {
        auto linear
            = [](double value) { return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(color.r) + 0.7152 * linear(color.g) + 0.0722 * linear(color.b);
    }

} // namespace

Color keyFocusRingEdgeColor(Color color)
{
    // Black and white stand equally far (by contrast ratio) from a colour of this luminance.
    constexpr double kEvenLuminance = 0.179;
    return relativeLuminance(color) > kEvenLuminance ? Color::black() : Color::white();
}

void drawKeyFocusRing(gfx::Context& context, const Rect& rect, double cornerRadius, Color color)
{
    // The edge first, a point wider than the line on each side, then the line over its middle.
    gfx::StrokeStyle edge;
    edge.lineWidth = 4;
    const auto path = gfx::Path::roundedRect(rect.insetBy(-1, -1), cornerRadius + 1);
    context.strokePath(path, keyFocusRingEdgeColor(color), edge);
    gfx::StrokeStyle line;
    line.lineWidth = 2;
    context.strokePath(path, color.withAlpha(1), line);
}

void drawBorder(gfx::Context& context, const Rect& rect, Color color, double cornerRadius, double width)
{
    gfx::StrokeStyle style;
    style.lineWidth = width;
    context.strokePath(gfx::Path::roundedRect(rect.insetBy(width / 2, width / 2), cornerRadius), color, style);
}

void drawClearGlyph(gfx::Context& context, const Rect& rect, Color color)
{
    double side = std::min(rect.width(), rect.height());
    Rect circle(rect.midX() - side / 2, rect.midY() - side / 2, side, side);
    context.fillPath(gfx::Path::oval(circle), color);
    double arm = side * 0.18;
    Point c = circle.center();
    gfx::Path cross;
    cross.moveTo({ c.x - arm, c.y - arm });
    cross.lineTo({ c.x + arm, c.y + arm });
    cross.moveTo({ c.x + arm, c.y - arm });
    cross.lineTo({ c.x - arm, c.y + arm });
    gfx::StrokeStyle style;
    style.lineWidth = std::max(1.0, side / 10);
    style.cap = gfx::LineCap::Round;
    context.strokePath(cross, Color::white(), style);
}

void drawMagnifier(gfx::Context& context, const Rect& rect, Color color)
{
    double side = std::min(rect.width(), rect.height());
    double radius = side * 0.3;
    Point c { rect.midX() - side * 0.08, rect.midY() - side * 0.08 };
    gfx::StrokeStyle style;
    style.lineWidth = std::max(1.2, side / 9);
    style.cap = gfx::LineCap::Round;
    context.strokePath(gfx::Path::oval(Rect(c.x - radius, c.y - radius, 2 * radius, 2 * radius)), color, style);
    gfx::Path handle;
    handle.moveTo({ c.x + radius * 0.72, c.y + radius * 0.72 });
    handle.lineTo({ rect.midX() + side * 0.4, rect.midY() + side * 0.4 });
    context.strokePath(handle, color, style);
}

void drawCheckmark(gfx::Context& context, const Rect& rect, Color color)
{
    double side = std::min(rect.width(), rect.height());
    Point c = rect.center();
    gfx::Path tick;
    tick.moveTo({ c.x - side * 0.35, c.y });
    tick.lineTo({ c.x - side * 0.1, c.y + side * 0.25 });
    tick.lineTo({ c.x + side * 0.38, c.y - side * 0.3 });
    gfx::StrokeStyle style;
    style.lineWidth = std::max(1.5, side / 8);
    style.cap = gfx::LineCap::Round;
    style.join = gfx::LineJoin::Round;
    context.strokePath(tick, color, style);
}

} // namespace ui::chrome
