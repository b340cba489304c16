#include "platform/ui/DamageTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/detail/DrawnStyle.h"

namespace ui {

struct DamageTracker::ViewAccess {
    static View::DrawnArea& drawn(View& view) { return view.drawn_; }
    static const View::DrawnArea& drawn(const View& view) { return view.drawn_; }
    static bool takeNeedsDisplay(View& view) { return std::exchange(view.needsDisplay_, false); }
    static bool takeSubtreeNeedsDisplay(View& view) { return std::exchange(view.subtreeNeedsDisplay_, false); }
    static Rect drawingArea(const View& view) { return view.drawingArea(); }
};

namespace {

    using DrawnAccess = DamageTracker::ViewAccess;
    using detail::DrawnStyle;

    // A view drawn opaque over `area` (screen coordinates) as the `order`th view of the frame.
    struct Cover {
        Rect area;
        std::uint64_t order = 0;
    };

    struct TrackerState {
        Region damage;
        std::vector<Cover> covers; // of the last collect()
        bool everything = true;
        std::uint64_t frame = 1; // the number of the last collect(); views placed then carry it
    };

    // Never destroyed: views held by other statics (the screen's windows) still reach it while the
    // program exits.
    TrackerState& tracker()
    {
        static TrackerState* state = new TrackerState;
        return *state;
    }

    // The pixels at `scale` that lie whole inside `area` (points), in pixels.
    Rect wholePixelsOf(const Rect& area, double scale)
    {
        constexpr double kRoundingError = 1e-6;
        double left = std::ceil(area.minX() * scale - kRoundingError);
        double top = std::ceil(area.minY() * scale - kRoundingError);
        double right = std::floor(area.maxX() * scale + kRoundingError);
        double bottom = std::floor(area.maxY() * scale + kRoundingError);
        if (right <= left || bottom <= top)
            return {};
        return Rect(left, top, right - left, bottom - top);
    }

    void addDamage(const Rect& area)
    {
        if (area.isEmpty())
            return;
        tracker().damage.add(area);
    }

    // Where a view's own drawing lands on the screen, before any clip: its background, content and
    // border, and a shadow that follows its shape. A shadow that follows the subviews' drawings is
    // added once they are placed. While the bounds animate, draw() still sees the model's.
    Rect ownArea(const View& view, const DrawnStyle& style, const AffineTransform& toScreen)
    {
        const Rect& bounds = style.shown.bounds;
        Rect local = view.clipsToBounds() ? bounds : DrawnAccess::drawingArea(view).unionWith(bounds);
        if (style.shadow && style.shapeShadow) {
            const auto& shadowPath = view.layer().shadowPath();
            Rect shape = shadowPath ? shadowPath->boundingBox().unionWith(bounds) : bounds;
            double reach = style.shadow->reach();
            local = local.unionWith(shape.insetBy(-reach, -reach));
        }
        return toScreen.apply(local);
    }

    // Where a view paints its background opaque over everything drawn before it, on the screen:
    // nothing drawn earlier shows through there. Empty unless the view fills a plain rectangle
    // with an opaque colour, unfaded, unturned and clipped by rectangles only.
    Rect opaqueArea(const View& view, const DrawnStyle& style, const AffineTransform& toScreen, const Rect& clip)
    {
        bool axisAligned = toScreen.b == 0 && toScreen.c == 0;
        if (!axisAligned || style.opacity < 1 || style.shown.backgroundColor.a < 1 || view.layer().cornerRadius() > 0
            || view.layer().mask() || style.fadesAsGroup(view) || style.hasGroupShadow())
            return {};
        return toScreen.apply(style.shown.bounds).intersection(clip);
    }

    // Views this large and over hide what lies below them: enough of them to pass over a screen
    // under a sheet, few enough to look through for every view drawn.
    constexpr double kSmallestCover = 8000; // square points

    class Walk {
    public:
        explicit Walk(std::uint64_t previousFrame)
            : previous_(previousFrame)
            , current_(tracker().frame)
        {
        }

        // What a view's superviews pass on to it: the transform from their bounds coordinates to
        // the screen, the clip they put on it (screen coordinates), and whether that clip is exactly
        // a rectangle and nothing above fades or groups what it draws (so that an opaque view hides
        // what lies below it).
        struct Above {
            AffineTransform toScreen;
            Rect clip;
            bool placed = true; // a subview, placed by its centre and transform
            bool forced = false; // a change above reaches this subtree
            bool plain = true;
        };

        // Notes where `view` and its subviews land, in the order they are drawn.
        void visit(View& view, const Above& above)
        {
            auto& drawn = DrawnAccess::drawn(view);
            bool wasDrawn = drawn.frame == previous_;
            bool needsDisplay = DrawnAccess::takeNeedsDisplay(view);
            bool subtreeNeedsDisplay = DrawnAccess::takeSubtreeNeedsDisplay(view);
            DrawnStyle style = DrawnStyle::of(view);
            const Rect& bounds = style.shown.bounds;
            AffineTransform toSuper
                = above.placed ? style.toSuperview() : AffineTransform::makeTranslation(-bounds.x(), -bounds.y());
            AffineTransform toScreen = toSuper.concat(above.toScreen);
            // A singular transform flattens the view and its subviews to nothing.
            if (!DrawnStyle::isDrawn(view, style) || !toScreen.inverted()) {
                if (wasDrawn)
                    addDamage(drawn.subtree);
                drawn.frame = 0;
                return;
            }
            std::uint64_t order = ++order_;

            Rect oldOwn = wasDrawn ? drawn.own : Rect();
            Rect oldSubtree = wasDrawn ? drawn.subtree : Rect();
            bool reachesSubviews = above.forced || subtreeNeedsDisplay || (wasDrawn && drawn.opacity != style.opacity);
            Rect own = ownArea(view, style, toScreen).intersection(above.clip);
            bool changed = reachesSubviews || needsDisplay || !(own == oldOwn);
            if (changed && !style.hasGroupShadow()) {
                addDamage(oldOwn);
                addDamage(own);
            }
            if (above.plain) {
                Rect opaque = opaqueArea(view, style, toScreen, above.clip);
                if (opaque.width() * opaque.height() >= kSmallestCover)
                    tracker().covers.push_back({ opaque, order });
            }

            Above below { toScreen, above.clip, true, reachesSubviews, above.plain };
            below.plain = above.plain && style.opacity >= 1 && !style.fadesAsGroup(view) && !style.hasGroupShadow()
                && !view.layer().mask() && !(view.clipsToBounds() && view.layer().cornerRadius() > 0);
            if (view.clipsToBounds())
                below.clip = below.clip.intersection(toScreen.apply(bounds));
            if (const auto& mask = view.layer().mask())
                below.clip = below.clip.intersection(toScreen.apply(mask->boundingBox()));
            Rect subtree = own;
            // What the subviews of a group with a shadow change is noted apart: the shadow follows it.
            Region outsideGroup;
            if (style.hasGroupShadow())
                std::swap(outsideGroup, tracker().damage);
            // Layout of a subview never runs here, but keep the list alive while walking it.
            auto subviews = view.subviews();
            for (auto& subview : subviews) {
                visit(*subview, below);
                const auto& placedSubview = DrawnAccess::drawn(*subview);
                if (placedSubview.frame == current_)
                    subtree = subtree.unionWith(placedSubview.subtree);
            }

            if (style.hasGroupShadow()) {
                // The shadow takes the outline of all the group draws: a change of the group itself
                // redraws all of it, a change inside it that part and the shadow it casts.
                Region inside = std::exchange(tracker().damage, std::move(outsideGroup));
                double reach = style.shadow->reach();
                subtree = subtree.insetBy(-reach, -reach).intersection(above.clip);
                if (changed) {
                    addDamage(oldSubtree);
                    addDamage(subtree);
                } else {
                    for (const Rect& rect : inside.rects())
                        addDamage(rect.insetBy(-reach, -reach).intersection(above.clip));
                }
            }
            drawn = { own, subtree, style.opacity, current_, order, order_ };
        }

    private:
        std::uint64_t previous_;
        std::uint64_t current_;
        std::uint64_t order_ = 0;
    };

} // namespace

Region DamageTracker::collect()
{
    TrackerState& state = tracker();
    std::uint64_t previous = state.frame++;
    Rect screen = Screen::main().bounds();
    state.covers.clear();
    Walk walk(previous);
    // Windows are placed at their frame on the screen, their bounds origin at its top left corner.
    auto windows = Screen::main().windows();
    for (auto& window : windows) {
        Rect frame = window->frame();
        walk.visit(*window, { AffineTransform::makeTranslation(frame.x(), frame.y()), screen, false, false, true });
    }
    Region result;
    if (state.everything) {
        result.add(screen);
    } else {
        for (const Rect& rect : state.damage.rects())
            result.add(rect.intersection(screen));
    }
    state.damage.clear();
    state.everything = false;
    return result;
}

void DamageTracker::add(const Rect& area)
{
    addDamage(area);
}

void DamageTracker::addEverything()
{
    tracker().everything = true;
}

bool DamageTracker::hasPendingDamage()
{
    const TrackerState& state = tracker();
    return state.everything || !state.damage.isEmpty();
}

bool DamageTracker::isOutside(const View& view, const Region& area, double scale)
{
    const TrackerState& state = tracker();
    const auto& drawn = DrawnAccess::drawn(view);
    if (drawn.frame != state.frame)
        return false;
    // Each part of the area the subtree reaches must be hidden by one view drawn after all of it.
    for (const Rect& rect : area.rects()) {
        Rect part = rect.intersection(drawn.subtree);
        if (part.isEmpty())
            continue;
        Rect pixels = Region(part).pixelsAt(scale, Rect(-1e9, -1e9, 2e9, 2e9)).bounds();
        bool hidden = std::any_of(state.covers.begin(), state.covers.end(), [&](const Cover& cover) {
            return cover.order > drawn.lastInSubtree && wholePixelsOf(cover.area, scale).contains(pixels);
        });
        if (!hidden)
            return false;
    }
    return true;
}

void DamageTracker::viewWillLeave(View& view)
{
    auto& drawn = DrawnAccess::drawn(view);
    if (drawn.frame == tracker().frame) {
        // A group's shadow followed what the view drew.
        double reach = 0;
        for (const View* above = view.superview(); above; above = above->superview()) {
            DrawnStyle style = DrawnStyle::of(*above);
            if (style.hasGroupShadow())
                reach += style.shadow->reach();
        }
        addDamage(drawn.subtree.insetBy(-reach, -reach));
    }
    drawn.frame = 0;
}

void DamageTracker::reset()
{
    TrackerState& state = tracker();
    state.damage.clear();
    state.everything = true;
    // Nothing placed so far counts as on the screen any more.
    ++state.frame;
}

} // namespace ui
