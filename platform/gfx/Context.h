#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Gradient.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/Text.h"

struct _cairo;

namespace gfx {

class Bitmap;

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

// How a path's outline is drawn.
struct StrokeStyle {
    double lineWidth = 1;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    double miterLimit = 10;
    std::vector<double> dashes; // on, off, on, ... lengths in points; empty for a solid line
    double dashPhase = 0;

    friend bool operator==(const StrokeStyle&, const StrokeStyle&) = default;
};

// Draws into a Bitmap in points: the device scale is the bitmap's scale, so one point is `scale` pixels.
// It keeps a stack of drawing states (transform, clip, global alpha, shadow) that `save` and `restore` push and
// pop; prefer the RAII `SavedState`. Everything is anti-aliased. The bitmap must outlive the context.
// A context is used by one thread at a time; drawing finishes before each call returns.
class Context {
public:
    explicit Context(Bitmap& bitmap);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Saves the state and restores it at scope end.
    class SavedState {
    public:
        explicit SavedState(Context& context)
            : context_(context)
        {
            context_.save();
        }
        ~SavedState() { context_.restore(); }
        SavedState(const SavedState&) = delete;
        SavedState& operator=(const SavedState&) = delete;

    private:
        Context& context_;
    };

    void save();
    // Requires: a matching save().
    void restore();

    double scale() const { return scale_; }

    // Transforms apply to what is drawn afterwards, the newest step first (like nested coordinate systems).
    void translate(double dx, double dy);
    void scaleBy(double sx, double sy);
    void rotate(double angle); // radians; positive turns clockwise on screen
    void concat(const AffineTransform& transform);
    // The transform from the current user space to points of the bitmap.
    AffineTransform transform() const;

    // Clipping only shrinks; restore() undoes it.
    void clipToRect(const Rect& rect);
    void clipToPath(const Path& path, FillRule rule = FillRule::NonZero);
    // Clips to the union of the region's rectangles, given in pixels of the bitmap (whatever the transform).
    void clipToPixels(const Region& pixels);
    // Clips to the union of the region's rectangles. On whole pixels the clip cuts nothing else: every
    // pixel it lets through comes out as it would without it (the shadows' masks included).
    void clipToRegion(const Region& area);
    // The bounding box of the current clip in user space.
    Rect clipBounds() const;

    // Multiplies the alpha of everything drawn afterwards (0..1), on top of any earlier setAlpha in effect.
    void setAlpha(double alpha);
    double alpha() const;

    // Drawn shapes, text and images cast this shadow until restore() or clearShadow().
    void setShadow(const Shadow& shadow);
    void clearShadow();

    void fillRect(const Rect& rect, Color color);
    // Replaces the pixels of `rect` with transparency (ignores alpha and shadow).
    void clearRect(const Rect& rect);
    void fillPath(const Path& path, Color color, FillRule rule = FillRule::NonZero);
    void strokePath(const Path& path, Color color, const StrokeStyle& style = {});
    void strokeRect(const Rect& rect, Color color, const StrokeStyle& style = {});

    // Paints the whole current clip with a gradient running from `start` to `end` (user space); clip first to
    // limit it to a shape. The end colours extend beyond the two points.
    void drawLinearGradient(const Gradient& gradient, Point start, Point end);
    // Colours run from the circle (startCenter, startRadius) to (endCenter, endRadius).
    void drawRadialGradient(
        const Gradient& gradient, Point startCenter, double startRadius, Point endCenter, double endRadius);
    // Fills `path` with a linear gradient; shorthand for clip + drawLinearGradient that also casts the shadow.
    void fillPath(const Path& path, const Gradient& gradient, Point start, Point end);

    // Draws `text` inside `rect` by the rules of gfx::measureText, starting at the rect's top; lines are aligned
    // within the rect's width. Text that does not fit the rect is truncated or clipped as the style says.
    // Returns the metrics of what was drawn.
    TextMetrics drawText(std::string_view text, const Rect& rect, const TextStyle& style);

    // Draws the bitmap scaled to fill `rect` (smooth filtering), at `alpha`.
    void drawImage(const Bitmap& image, const Rect& rect, double alpha = 1);
    // Draws the bitmap scaled to fill `rect` with plain bilinear filtering, at `alpha`, without a shadow: for a
    // picture put down through a turn or a scale while it moves, where a frame's time matters more than the
    // finest filtering of a shrunk image.
    void drawImageQuickly(const Bitmap& image, const Rect& rect, double alpha = 1);
    // Draws the bitmap pixel for pixel with its top left corner at the pixel `origin` of this context's bitmap
    // (whole pixels; the transform plays no part), at `alpha`, clipped as usual. No shadow.
    void drawBitmapAtPixel(const Bitmap& image, Point origin, double alpha = 1);
    // Uses the bitmap only as a mask: its alpha decides where `tint` is painted (template images).
    void drawTemplateImage(const Bitmap& image, const Rect& rect, Color tint);

    // The cairo context, for gfx itself.
    _cairo* cairo() const { return cairo_; }

private:
    struct State {
        double alpha = 1;
        std::optional<Shadow> shadow;
        bool degenerate = false; // a singular transform is in effect: nothing drawn shows
    };
    // Runs `draw` (which paints on the cairo context it is given) under the current shadow, if any.
    // `userBounds` must hold everything `draw` paints.
    template <typename DrawFunction> void drawWithShadow(const Rect& userBounds, DrawFunction&& draw);
    template <typename DrawFunction> void drawShadow(const Rect& userBounds, DrawFunction& draw);

    _cairo* cairo_ = nullptr;
    double scale_ = 1;
    std::vector<State> states_ { State {} }; // back() is the current state
};

} // namespace gfx
