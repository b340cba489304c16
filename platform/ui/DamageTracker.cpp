#include "platform/ui/DamageTracker.h"

#include <cstdint>
#include <utility>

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

    struct TrackerState {
        Region damage;
        bool everything = true;
        std::uint64_t frame = 1; // the number of the last collect(); views placed then carry it
        std::uint64_t additions = 0; // rectangles added so far, to tell whether a subtree added any
    };

    // Never destroyed: views held by other statics (the screen's windows) still reach it while the
    // program exits.
    TrackerState& tracker()
    {
        static TrackerState* state = new TrackerState;
        return *state;
    }

    void addDamage(const Rect& area)
    {
        if (area.isEmpty())
            return;
        TrackerState& state = tracker();
        state.damage.add(area);
        ++state.additions;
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
            double reach = detail::shadowReach(*style.shadow);
            local = local.unionWith(shape.insetBy(-reach, -reach));
        }
        return toScreen.apply(local);
    }

    class Walk {
    public:
        explicit Walk(std::uint64_t previousFrame)
            : previous_(previousFrame)
            , current_(tracker().frame)
        {
        }

        // Notes where `view` and its subviews land, given the transform from its superview's bounds
        // coordinates to the screen and the clip its superviews put on it (screen coordinates).
        // `forced`: a change above reaches this subtree.
        void visit(View& view, const AffineTransform& superToScreen, const Rect& clip, bool placed, bool forced)
        {
            auto& drawn = DrawnAccess::drawn(view);
            bool wasDrawn = drawn.frame == previous_;
            bool needsDisplay = DrawnAccess::takeNeedsDisplay(view);
            bool subtreeNeedsDisplay = DrawnAccess::takeSubtreeNeedsDisplay(view);
            DrawnStyle style = DrawnStyle::of(view);
            const Rect& bounds = style.shown.bounds;
            AffineTransform toSuper
                = placed ? style.toSuperview() : AffineTransform::makeTranslation(-bounds.x(), -bounds.y());
            AffineTransform toScreen = toSuper.concat(superToScreen);
            // A singular transform flattens the view and its subviews to nothing.
            if (!DrawnStyle::isDrawn(view, style) || !toScreen.inverted()) {
                if (wasDrawn)
                    addDamage(drawn.subtree);
                drawn.frame = 0;
                return;
            }

            Rect oldOwn = wasDrawn ? drawn.own : Rect();
            bool reachesSubviews = forced || subtreeNeedsDisplay || (wasDrawn && drawn.opacity != style.opacity);
            Rect own = ownArea(view, style, toScreen).intersection(clip);
            bool changed = reachesSubviews || needsDisplay || !(own == oldOwn);
            std::uint64_t additionsBefore = tracker().additions;
            if (changed && !style.hasGroupShadow()) {
                addDamage(oldOwn);
                addDamage(own);
            }

            Rect subviewClip = clip;
            if (view.clipsToBounds())
                subviewClip = subviewClip.intersection(toScreen.apply(bounds));
            if (const auto& mask = view.layer().mask())
                subviewClip = subviewClip.intersection(toScreen.apply(mask->boundingBox()));
            Rect subtree = own;
            // Layout of a subview never runs here, but keep the list alive while walking it.
            auto subviews = view.subviews();
            for (auto& subview : subviews) {
                visit(*subview, toScreen, subviewClip, true, reachesSubviews);
                const auto& placedSubview = DrawnAccess::drawn(*subview);
                if (placedSubview.frame == current_)
                    subtree = subtree.unionWith(placedSubview.subtree);
            }

            if (style.hasGroupShadow()) {
                // The shadow takes the outline of all the group draws, so any change in the group
                // (or under it) redraws all of it.
                double reach = detail::shadowReach(*style.shadow);
                own = subtree.insetBy(-reach, -reach).intersection(clip);
                const Region& pending = tracker().damage;
                if (changed || tracker().additions != additionsBefore || pending.intersects(own)
                    || pending.intersects(oldOwn)) {
                    addDamage(oldOwn);
                    addDamage(own);
                }
                subtree = own;
            }
            drawn = { own, subtree, style.opacity, current_ };
        }

    private:
        std::uint64_t previous_;
        std::uint64_t current_;
    };

} // namespace

Region DamageTracker::collect()
{
    TrackerState& state = tracker();
    std::uint64_t previous = state.frame++;
    Rect screen = Screen::main().bounds();
    Walk walk(previous);
    // Windows are placed at their frame on the screen, their bounds origin at its top left corner.
    auto windows = Screen::main().windows();
    for (auto& window : windows) {
        Rect frame = window->frame();
        walk.visit(*window, AffineTransform::makeTranslation(frame.x(), frame.y()), screen, false, false);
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

bool DamageTracker::isOutside(const View& view, const Region& area)
{
    const auto& drawn = DrawnAccess::drawn(view);
    return drawn.frame == tracker().frame && !area.intersects(drawn.subtree);
}

void DamageTracker::viewWillLeave(View& view)
{
    auto& drawn = DrawnAccess::drawn(view);
    if (drawn.frame == tracker().frame)
        addDamage(drawn.subtree);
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
