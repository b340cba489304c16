#include "platform/gfx/Context.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <utility>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DrawingCounts.h"
#include "platform/gfx/detail/Blur.h"
#include "platform/gfx/detail/ShadowMaskCache.h"
#include "platform/gfx/detail/TextLayout.h"

namespace gfx {
namespace {

    void appendPath(cairo_t* cr, const Path& path)
    {
        cairo_new_path(cr);
        for (const Path::Element& e : path.elements()) {
            switch (e.verb) {
            case Path::Verb::MoveTo:
                cairo_move_to(cr, e.points[0].x, e.points[0].y);
                break;
            case Path::Verb::LineTo:
                cairo_line_to(cr, e.points[0].x, e.points[0].y);
                break;
            case Path::Verb::QuadTo: {
                // Raise the quadratic to a cubic with the same shape.
                double x0, y0;
                cairo_get_current_point(cr, &x0, &y0);
                Point c = e.points[0], end = e.points[1];
                cairo_curve_to(cr, x0 + 2.0 / 3 * (c.x - x0), y0 + 2.0 / 3 * (c.y - y0),
                    end.x + 2.0 / 3 * (c.x - end.x), end.y + 2.0 / 3 * (c.y - end.y), end.x, end.y);
                break;
            }
            case Path::Verb::CubicTo:
                cairo_curve_to(
                    cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x, e.points[2].y);
                break;
            case Path::Verb::Close:
                cairo_close_path(cr);
                break;
            }
        }
    }

    void applyStroke(cairo_t* cr, const StrokeStyle& style)
    {
        cairo_set_line_width(cr, style.lineWidth);
        switch (style.cap) {
        case LineCap::Butt:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            break;
        case LineCap::Round:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            break;
        case LineCap::Square:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
            break;
        }
        switch (style.join) {
        case LineJoin::Miter:
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
            break;
        case LineJoin::Round:
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            break;
        case LineJoin::Bevel:
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
            break;
        }
        cairo_set_miter_limit(cr, style.miterLimit);
        // cairo refuses dash lists that are all zero or negative; such a list draws a solid line.
        bool usableDashes = std::any_of(style.dashes.begin(), style.dashes.end(), [](double d) { return d > 0; })
            && std::none_of(style.dashes.begin(), style.dashes.end(), [](double d) { return d < 0; });
        if (usableDashes)
            cairo_set_dash(cr, style.dashes.data(), static_cast<int>(style.dashes.size()), style.dashPhase);
        else
            cairo_set_dash(cr, nullptr, 0, 0);
    }

    void setColor(cairo_t* cr, Color color, double alpha)
    {
        cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a * alpha);
    }

    cairo_fill_rule_t toCairo(FillRule rule)
    {
        return rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
    }

    cairo_pattern_t* makeGradientPattern(cairo_pattern_t* pattern, const Gradient& gradient, double alpha)
    {
        for (const Gradient::Stop& stop : gradient.stops)
            cairo_pattern_add_color_stop_rgba(pattern, std::clamp(stop.location, 0.0, 1.0), stop.color.r, stop.color.g,
                stop.color.b, stop.color.a * alpha);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        return pattern;
    }

    // A pattern that maps `image` onto `rect` in user space.
    cairo_pattern_t* makeImagePattern(const Bitmap& image, const Rect& rect)
    {
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image.surface());
        cairo_matrix_t matrix;
        cairo_matrix_init_scale(&matrix, image.pixelWidth() / rect.width(), image.pixelHeight() / rect.height());
        cairo_matrix_translate(&matrix, -rect.x(), -rect.y());
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        return pattern;
    }

    // The device-space bounding box of a user-space rectangle.
    Rect userToDevice(cairo_t* cr, const Rect& r)
    {
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        return AffineTransform { m.xx, m.yx, m.xy, m.yy, m.x0, m.y0 }.apply(r);
    }

    Rect deviceClip(cairo_t* cr)
    {
        double x1, y1, x2, y2;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        cairo_restore(cr);
        return Rect(x1, y1, x2 - x1, y2 - y1);
    }

    template <typename Value> void appendBytes(std::string& key, const Value& value)
    {
        key.append(reinterpret_cast<const char*>(&value), sizeof value);
    }

    void appendPath(std::string& key, const Path& path)
    {
        appendBytes(key, path.elements().size());
        for (const Path::Element& e : path.elements()) {
            appendBytes(key, e.verb);
            int count = e.verb == Path::Verb::Close ? 0
                : e.verb == Path::Verb::QuadTo      ? 2
                : e.verb == Path::Verb::CubicTo     ? 3
                                                    : 1;
            for (int i = 0; i < count; ++i) {
                appendBytes(key, e.points[i].x);
                appendBytes(key, e.points[i].y);
            }
        }
    }

    // A drawing for drawWithShadow that can also tell its shape apart by bytes: `appendKey` appends
    // everything the drawing could paint in its own coordinates (its shape and alpha), so that the
    // shadow's blurred mask can be kept. A plain drawing function has no key and its mask is made anew.
    template <typename KeyFunction, typename DrawFunction> struct KeyedDrawing {
        KeyFunction appendKey;
        DrawFunction draw;
        void operator()(cairo_t* cr) { draw(cr); }
    };
    template <typename KeyFunction, typename DrawFunction>
    KeyedDrawing<KeyFunction, DrawFunction> keyed(KeyFunction&& appendKey, DrawFunction&& draw)
    {
        return { std::forward<KeyFunction>(appendKey), std::forward<DrawFunction>(draw) };
    }

    template <typename DrawFunction> void appendShapeKey(DrawFunction& draw, std::string& key)
    {
        if constexpr (requires { draw.appendKey(key); })
            draw.appendKey(key);
    }

    bool isImageRectUsable(const Bitmap& image, const Rect& rect)
    {
        return image.pixelWidth() > 0 && image.pixelHeight() > 0 && rect.width() != 0 && rect.height() != 0
            && std::isfinite(rect.width()) && std::isfinite(rect.height());
    }

} // namespace

Context::Context(Bitmap& bitmap)
    : cairo_(cairo_create(bitmap.surface()))
    , scale_(bitmap.scale())
{
    cairo_scale(cairo_, scale_, scale_);
}

Context::~Context()
{
    cairo_surface_flush(cairo_get_target(cairo_));
    cairo_destroy(cairo_);
}

void Context::save()
{
    cairo_save(cairo_);
    states_.push_back(states_.back());
}

void Context::restore()
{
    assert(states_.size() > 1 && "restore() without a matching save()");
    if (states_.size() <= 1)
        return;
    states_.pop_back();
    cairo_restore(cairo_);
}

void Context::translate(double dx, double dy)
{
    concat(AffineTransform::makeTranslation(dx, dy));
}

void Context::scaleBy(double sx, double sy)
{
    concat(AffineTransform::makeScale(sx, sy));
}

void Context::rotate(double angle)
{
    concat(AffineTransform::makeRotation(angle));
}

void Context::concat(const AffineTransform& t)
{
    // A singular transform would put cairo into a permanent error state; it flattens everything drawn
    // afterwards to nothing, so note that and draw nothing until the state is restored.
    if (!t.inverted()) {
        states_.back().degenerate = true;
        return;
    }
    cairo_matrix_t matrix { t.a, t.b, t.c, t.d, t.tx, t.ty };
    cairo_transform(cairo_, &matrix);
}

AffineTransform Context::transform() const
{
    cairo_matrix_t m;
    cairo_get_matrix(cairo_, &m);
    return AffineTransform { m.xx, m.yx, m.xy, m.yy, m.x0, m.y0 }.concat(
        AffineTransform::makeScale(1 / scale_, 1 / scale_));
}

void Context::clipToRect(const Rect& rect)
{
    cairo_new_path(cairo_);
    cairo_rectangle(cairo_, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_clip(cairo_);
}

void Context::clipToPath(const Path& path, FillRule rule)
{
    appendPath(cairo_, path);
    cairo_set_fill_rule(cairo_, toCairo(rule));
    cairo_clip(cairo_);
}

void Context::clipToRegion(const Region& area)
{
    cairo_new_path(cairo_);
    for (const Rect& rect : area.rects())
        cairo_rectangle(cairo_, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cairo_);
}

void Context::clipToPixels(const Region& pixels)
{
    cairo_matrix_t matrix;
    cairo_get_matrix(cairo_, &matrix);
    cairo_identity_matrix(cairo_);
    cairo_new_path(cairo_);
    for (const Rect& rect : pixels.rects())
        cairo_rectangle(cairo_, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cairo_);
    cairo_set_matrix(cairo_, &matrix);
}

Rect Context::clipBounds() const
{
    double x1, y1, x2, y2;
    cairo_clip_extents(cairo_, &x1, &y1, &x2, &y2);
    return Rect(x1, y1, x2 - x1, y2 - y1);
}

void Context::setAlpha(double alpha)
{
    states_.back().alpha *= std::clamp(alpha, 0.0, 1.0);
}

double Context::alpha() const
{
    return states_.back().alpha;
}

void Context::setShadow(const Shadow& shadow)
{
    states_.back().shadow = shadow;
}

void Context::clearShadow()
{
    states_.back().shadow.reset();
}

template <typename DrawFunction> void Context::drawWithShadow(const Rect& userBounds, DrawFunction&& draw)
{
    const State& state = states_.back();
    if (state.degenerate || state.alpha <= 0)
        return;
    if (state.shadow && state.shadow->color.a * state.shadow->opacity > 0)
        drawShadow(userBounds, draw);
    draw(cairo_);
}

template <typename DrawFunction> void Context::drawShadow(const Rect& userBounds, DrawFunction& draw)
{
    // 1. Where the shadow lands, in device pixels: the shape's box moved by the offset and grown by the blur.
    //    The offset is taken in whole pixels, so that a shape on the pixel grid casts its shadow on it too. The mask
    //    covers all of that, whatever clip it is painted through: a shape drawn again through another clip (a row
    //    scrolling under its list's edge, a frame that draws again only a strip of it) finds the same mask. Only
    //    a shape larger than the bitmap is cut, to the bitmap grown by how far a mask pixel reads the shape's
    //    coverage (`spread`), so that every pixel that can show comes out as without the cut.
    const Shadow& shadow = *states_.back().shadow;
    int radius = detail::boxRadiusForSigma(shadow.blurRadius * scale_ / 2);
    double spread = 3.0 * radius + 1;
    double dx = std::round(shadow.offset.width * scale_), dy = std::round(shadow.offset.height * scale_);
    Rect landing = userToDevice(cairo_, userBounds).offsetBy(dx, dy).insetBy(-spread, -spread).integral();
    if (landing.intersection(deviceClip(cairo_)).isEmpty())
        return;
    cairo_surface_t* target = cairo_get_target(cairo_);
    Rect surface(0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target));
    if (landing.width() * landing.height() > surface.width() * surface.height())
        landing = landing.intersection(surface.insetBy(-spread, -spread)).integral();
    if (landing.isEmpty())
        return;

    // 2. The shape's coverage in an alpha mask of that area, blurred; kept for the next time the same shape is
    //    drawn at the same place relative to the mask's pixels (the key holds all that decides them).
    int width = static_cast<int>(landing.width()), height = static_cast<int>(landing.height());
    cairo_matrix_t toMask;
    cairo_get_matrix(cairo_, &toMask);
    toMask.x0 += dx - landing.x();
    toMask.y0 += dy - landing.y();
    std::string key;
    appendShapeKey(draw, key);
    if (!key.empty()) {
        appendBytes(key, toMask);
        appendBytes(key, width);
        appendBytes(key, height);
        appendBytes(key, radius);
    }
    cairo_surface_t* mask = key.empty() ? nullptr : detail::findShadowMask(key);
    if (mask) {
        cairo_surface_reference(mask);
    } else {
        ++DrawingCounts::current().shadowMasksMade;
        mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
        cairo_t* maskContext = cairo_create(mask);
        // The mask's pixels follow from the shape and this matrix alone, so equal keys give equal masks.
        cairo_set_matrix(maskContext, &toMask);
        draw(maskContext);
        cairo_destroy(maskContext);
        cairo_surface_flush(mask);
        detail::boxBlurReusing(
            cairo_image_surface_get_data(mask), width, height, cairo_image_surface_get_stride(mask), radius);
        cairo_surface_mark_dirty(mask);
        if (!key.empty())
            detail::keepShadowMask(std::move(key), mask);
    }

    // 3. Paint the shadow colour through the mask, in device space (the clip still applies).
    ++DrawingCounts::current().shapeShadowsPainted;
    cairo_save(cairo_);
    cairo_identity_matrix(cairo_);
    setColor(cairo_, shadow.color, shadow.opacity);
    cairo_mask_surface(cairo_, mask, landing.x(), landing.y());
    cairo_restore(cairo_);
    cairo_surface_destroy(mask);
}

void Context::fillRect(const Rect& rect, Color color)
{
    fillPath(Path::rect(rect), color);
}

void Context::clearRect(const Rect& rect)
{
    if (states_.back().degenerate)
        return;
    cairo_save(cairo_);
    cairo_set_operator(cairo_, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cairo_);
    cairo_rectangle(cairo_, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_fill(cairo_);
    cairo_restore(cairo_);
}

void Context::fillPath(const Path& path, Color color, FillRule rule)
{
    double alpha = states_.back().alpha;
    auto key = [&](std::string& bytes) {
        bytes += 'f';
        appendPath(bytes, path);
        appendBytes(bytes, rule);
        appendBytes(bytes, color.a * alpha);
    };
    drawWithShadow(path.boundingBox(), keyed(key, [&](cairo_t* cr) {
        appendPath(cr, path);
        cairo_set_fill_rule(cr, toCairo(rule));
        setColor(cr, color, alpha);
        cairo_fill(cr);
    }));
}

void Context::strokePath(const Path& path, Color color, const StrokeStyle& style)
{
    if (!(style.lineWidth > 0))
        return;
    double alpha = states_.back().alpha;
    // Miter joins may reach out up to miterLimit half-widths from the outline.
    double reach = style.lineWidth / 2 * std::max({ 1.0, style.miterLimit, 1.5 });
    auto key = [&](std::string& bytes) {
        bytes += 's';
        appendPath(bytes, path);
        appendBytes(bytes, style.lineWidth);
        appendBytes(bytes, style.cap);
        appendBytes(bytes, style.join);
        appendBytes(bytes, style.miterLimit);
        appendBytes(bytes, style.dashPhase);
        appendBytes(bytes, style.dashes.size());
        for (double dash : style.dashes)
            appendBytes(bytes, dash);
        appendBytes(bytes, color.a * alpha);
    };
    drawWithShadow(path.boundingBox().insetBy(-reach, -reach), keyed(key, [&](cairo_t* cr) {
        appendPath(cr, path);
        applyStroke(cr, style);
        setColor(cr, color, alpha);
        cairo_stroke(cr);
    }));
}

void Context::strokeRect(const Rect& rect, Color color, const StrokeStyle& style)
{
    strokePath(Path::rect(rect), color, style);
}

void Context::drawLinearGradient(const Gradient& gradient, Point start, Point end)
{
    const State& state = states_.back();
    if (state.degenerate || gradient.stops.empty())
        return;
    cairo_pattern_t* pattern
        = makeGradientPattern(cairo_pattern_create_linear(start.x, start.y, end.x, end.y), gradient, state.alpha);
    cairo_set_source(cairo_, pattern);
    cairo_paint(cairo_);
    cairo_pattern_destroy(pattern);
}

void Context::drawRadialGradient(
    const Gradient& gradient, Point startCenter, double startRadius, Point endCenter, double endRadius)
{
    const State& state = states_.back();
    if (state.degenerate || gradient.stops.empty())
        return;
    cairo_pattern_t* pattern
        = makeGradientPattern(cairo_pattern_create_radial(startCenter.x, startCenter.y, std::max(0.0, startRadius),
                                  endCenter.x, endCenter.y, std::max(0.0, endRadius)),
            gradient, state.alpha);
    cairo_set_source(cairo_, pattern);
    cairo_paint(cairo_);
    cairo_pattern_destroy(pattern);
}

void Context::fillPath(const Path& path, const Gradient& gradient, Point start, Point end)
{
    if (gradient.stops.empty())
        return;
    double alpha = states_.back().alpha;
    auto key = [&](std::string& bytes) {
        bytes += 'g';
        appendPath(bytes, path);
        appendBytes(bytes, start);
        appendBytes(bytes, end);
        appendBytes(bytes, alpha);
        for (const Gradient::Stop& stop : gradient.stops) {
            appendBytes(bytes, stop.location);
            appendBytes(bytes, stop.color.a);
        }
    };
    drawWithShadow(path.boundingBox(), keyed(key, [&](cairo_t* cr) {
        cairo_pattern_t* pattern
            = makeGradientPattern(cairo_pattern_create_linear(start.x, start.y, end.x, end.y), gradient, alpha);
        appendPath(cr, path);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_set_source(cr, pattern);
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
    }));
}

TextMetrics Context::drawText(std::string_view text, const Rect& rect, const TextStyle& style)
{
    auto shared = detail::sharedLayout(text, style, rect.size);
    const detail::TextLayout& layout = *shared;
    if (text.empty() || style.color.a <= 0)
        return layout.metrics();
    double alpha = states_.back().alpha;
    Rect bounds(rect.origin, { std::max(rect.width(), layout.metrics().size.width), layout.metrics().size.height });
    auto key = [&](std::string& bytes) {
        bytes += 't';
        appendBytes(bytes, text.size());
        bytes.append(text);
        appendBytes(bytes, style.font.family.size());
        bytes.append(style.font.family);
        appendBytes(bytes, style.font.size);
        appendBytes(bytes, style.font.weight);
        appendBytes(bytes, style.font.italic);
        appendBytes(bytes, style.alignment);
        appendBytes(bytes, style.wrapping);
        appendBytes(bytes, style.truncation);
        appendBytes(bytes, style.maximumLines);
        appendBytes(bytes, style.lineSpacing);
        appendBytes(bytes, style.minimumScaleFactor);
        appendBytes(bytes, rect);
        appendBytes(bytes, style.color.a * alpha);
    };
    drawWithShadow(bounds, keyed(key, [&](cairo_t* cr) {
        setColor(cr, style.color, alpha);
        PangoLayoutIter* iter = pango_layout_get_iter(layout.layout());
        int index = 0;
        do {
            if (index++ >= layout.shownLines())
                break;
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            double baseline = pango_layout_iter_get_baseline(iter) / double(PANGO_SCALE);
            cairo_move_to(cr, rect.x() + logical.x / double(PANGO_SCALE), rect.y() + baseline);
            pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
    }));
    return layout.metrics();
}

void Context::drawImage(const Bitmap& image, const Rect& rect, double alpha)
{
    if (!isImageRectUsable(image, rect))
        return;
    double combined = std::clamp(alpha, 0.0, 1.0) * states_.back().alpha;
    drawWithShadow(rect, [&](cairo_t* cr) {
        cairo_pattern_t* pattern = makeImagePattern(image, rect);
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
        cairo_clip(cr);
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, combined);
        cairo_restore(cr);
        cairo_pattern_destroy(pattern);
    });
}

void Context::drawImageQuickly(const Bitmap& image, const Rect& rect, double alpha)
{
    const State& state = states_.back();
    double combined = std::clamp(alpha, 0.0, 1.0) * state.alpha;
    if (state.degenerate || combined <= 0 || !isImageRectUsable(image, rect))
        return;
    cairo_pattern_t* pattern = makeImagePattern(image, rect);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_save(cairo_);
    cairo_new_path(cairo_);
    cairo_rectangle(cairo_, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_clip(cairo_);
    cairo_set_source(cairo_, pattern);
    cairo_paint_with_alpha(cairo_, combined);
    cairo_restore(cairo_);
    cairo_pattern_destroy(pattern);
}

void Context::drawBitmapAtPixel(const Bitmap& image, Point origin, double alpha)
{
    const State& state = states_.back();
    double combined = std::clamp(alpha, 0.0, 1.0) * state.alpha;
    if (state.degenerate || combined <= 0)
        return;
    cairo_save(cairo_);
    cairo_identity_matrix(cairo_);
    cairo_set_source_surface(cairo_, image.surface(), origin.x, origin.y);
    cairo_new_path(cairo_);
    cairo_rectangle(cairo_, origin.x, origin.y, image.pixelWidth(), image.pixelHeight());
    cairo_clip(cairo_);
    cairo_paint_with_alpha(cairo_, combined);
    cairo_restore(cairo_);
}

void Context::drawTemplateImage(const Bitmap& image, const Rect& rect, Color tint)
{
    if (!isImageRectUsable(image, rect))
        return;
    double alpha = states_.back().alpha;
    drawWithShadow(rect, [&](cairo_t* cr) {
        cairo_pattern_t* pattern = makeImagePattern(image, rect);
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
        cairo_clip(cr);
        setColor(cr, tint, alpha);
        cairo_mask(cr, pattern);
        cairo_restore(cr);
        cairo_pattern_destroy(pattern);
    });
}

} // namespace gfx
