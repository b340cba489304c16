#include "platform/ui/DamageTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/NoDestructor.h"
#include "platform/ui/DrawCounts.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/detail/DrawnStyle.h"
#include "platform/ui/detail/KeptLayer.h"

namespace ui {

struct DamageTracker::ViewAccess {
    static View::DrawnArea& drawn(View& view) { return view.drawn_; }
    static const View::DrawnArea& drawn(const View& view) { return view.drawn_; }
    static bool takeNeedsDisplay(View& view) { return std::exchange(view.needsDisplay_, false); }
    static bool takeSubtreeNeedsDisplay(View& view) { return std::exchange(view.subtreeNeedsDisplay_, false); }
    static bool takeSubtreeChanged(View& view) { return std::exchange(view.subtreeChanged_, false); }
    static Rect drawingArea(const View& view) { return view.drawingArea(); }
    static bool hasPicture(const View& view) { return view.keptLayer_ != nullptr; }
    // What is no longer drawn, or no longer followed, needs no picture kept.
    static void dropPicture(View& view)
    {
        view.keptLayer_.reset();
        view.drawn_.keepsPicture = false;
    }
};

namespace {

    using DrawnAccess = DamageTracker::ViewAccess;
    using Blit = DamageTracker::Blit;
    using detail::DrawnStyle;

    // A view drawn opaque over `area` (screen coordinates) as the `order`th view of the frame.
    struct Cover {
        Rect area;
        std::uint64_t order = 0;
        std::uint64_t previousOrder = 0; // its order in the frame before, 0 when it was not drawn then
    };

    using Change = DamageTracker::Change;

    struct TrackerState {
        Region damage; // on the screen
        // The damage added between frames, with the orders of the frame before: from outside, and
        // where views that left were.
        std::vector<Change> added;
        std::vector<Change> left;
        std::vector<Cover> covers; // of the last collect()
        bool everything = true;
        std::uint64_t frame = 1; // the number of the last collect(); views placed then carry it
        std::uint64_t generation = 1; // of the layered views' pictures
    };

    // Never destroyed: views held by other statics (the screen's windows) still reach it while the
    // program exits.
    TrackerState& tracker()
    {
        static base::NoDestructor<TrackerState> state;
        return *state;
    }

    constexpr double kRoundingError = 1e-6;

    // The whole pixels at `scale` that lie inside `area`, in points.
    Rect wholePixelsIn(const Rect& area, double scale)
    {
        Rect pixels = Region::wholePixelsInside(area, scale);
        return Rect(pixels.x() / scale, pixels.y() / scale, pixels.width() / scale, pixels.height() / scale);
    }

    bool isWholePixels(double points, double scale)
    {
        return std::abs(points * scale - std::round(points * scale)) < kRoundingError;
    }

    // Equal but for the rounding of the sums that placed them.
    bool nearlyEqual(const Rect& a, const Rect& b)
    {
        constexpr double kSlack = 1e-9;
        return std::abs(a.x() - b.x()) < kSlack && std::abs(a.y() - b.y()) < kSlack
            && std::abs(a.width() - b.width()) < kSlack && std::abs(a.height() - b.height()) < kSlack;
    }
    bool nearlyEqual(const AffineTransform& p, const AffineTransform& q)
    {
        constexpr double kSlack = 1e-9;
        return std::abs(p.a - q.a) < kSlack && std::abs(p.b - q.b) < kSlack && std::abs(p.c - q.c) < kSlack
            && std::abs(p.d - q.d) < kSlack && std::abs(p.tx - q.tx) < kSlack && std::abs(p.ty - q.ty) < kSlack;
    }

    // Whether what is drawn through `transform` lands pixel for pixel: it only moves.
    bool isOnPixels(const AffineTransform& transform)
    {
        constexpr double kSlack = 1e-9;
        return transform.b == 0 && transform.c == 0 && std::abs(transform.a - 1) < kSlack
            && std::abs(transform.d - 1) < kSlack;
    }

    AffineTransform movedBy(AffineTransform transform, Size by)
    {
        transform.tx += by.width;
        transform.ty += by.height;
        return transform;
    }

    // Where a view's own drawing lands, in its bounds coordinates, before any clip: its
    // background, content and border, and a shadow that follows its shape. A shadow that follows
    // the subviews' drawings is added once they are placed. While the bounds animate, draw() still
    // sees the model's.
    Rect ownArea(const View& view, const DrawnStyle& style)
    {
        const Rect& bounds = style.shown.bounds;
        Rect local = view.clipsToBounds() ? bounds : DrawnAccess::drawingArea(view).unionWith(bounds);
        if (style.shadow && style.shapeShadow) {
            const auto& shadowPath = view.layer().shadowPath();
            Rect shape = shadowPath ? shadowPath->boundingBox().unionWith(bounds) : bounds;
            double reach = style.shadow->reach();
            local = local.unionWith(shape.insetBy(-reach, -reach));
        }
        return local;
    }

    // The clip a view puts on its subviews, in its bounds coordinates (everywhere when none).
    Rect clipForSubviews(const View& view, const DrawnStyle& style)
    {
        Rect clip(-1e9, -1e9, 2e9, 2e9);
        if (view.clipsToBounds())
            clip = clip.intersection(style.shown.bounds);
        if (const auto& mask = view.layer().mask())
            clip = clip.intersection(mask->boundingBox());
        return clip;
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

    // A scroll moved in this frame: its pixels, and the place in the order of drawing of the last
    // view whose pixels it moved (those drawn later lie over them).
    struct Scroll {
        Blit blit;
        std::uint64_t order = 0; // of the view that scrolled
        std::uint64_t lastMoved = 0;
        // Its order and its subtree's last in the frame before: a view that left from in between
        // was under it.
        std::uint64_t wasFirst = 0;
        std::uint64_t wasLast = 0;
    };

    class Walk {
    public:
        Walk(std::uint64_t previousFrame, bool allowsBlits, bool passesUnchanged)
            : previous_(previousFrame)
            , current_(tracker().frame)
            , allowsBlits_(allowsBlits)
            , passesUnchanged_(passesUnchanged)
        {
        }

        // A surface whose views are drawn on this one from this frame on (a layered view's picture
        // no longer drawn, its view drawn here directly), or the reverse: the transform from its
        // coordinates to this surface's maps where those views were.
        struct Former {
            const View* surface = nullptr;
            AffineTransform toSurface;
        };

        // What a view's superviews pass on to it: the surface it is drawn on (the screen, or a
        // layered view's picture), the transform from their bounds coordinates to that surface's,
        // the clip they put on it (surface coordinates), and, on the screen, whether that clip is
        // exactly a rectangle and nothing above fades or groups what it draws (so that an opaque
        // view hides what lies below it), the scroll above that moved its pixels, and the surface
        // it was drawn on last frame if that was another.
        struct Above {
            AffineTransform toSurface;
            Rect clip;
            const View* surface = nullptr;
            bool placed = true; // a subview, placed by its centre and transform
            bool forced = false; // a change above reaches this subtree
            bool plain = true;
            const Scroll* scroll = nullptr;
            const Former* former = nullptr;
        };

        // Notes where `view` and its subviews land, in the order they are drawn.
        void visit(View& view, const Above& above);

        // After the walk: opaque views on top whose pixels nothing changed keep them (a scroll
        // below them moves none of them), every damaged pixel that a scroll moved is damaged where
        // it went too, and the strips the scrolls left to draw are damage.
        void finish(const Rect& screen, DamageTracker::FrameChanges& frame);

        // Every change of the frame with its order (see DamageTracker::Change), once finished.
        std::vector<Change>& changes() { return changes_; }
        bool animates() const { return animates_; }
        const std::shared_ptr<View>& drawnBeforeAnimated() const { return drawnBeforeAnimated_; }
        std::uint64_t firstAnimatedOrder() const { return firstAnimatedOrder_; }

    private:
        // Where a view was drawn last frame, in this frame's surface coordinates.
        struct Was {
            bool placed = false; // on this surface, or on one that maps to it
            bool layered = false;
            bool hadPicture = false; // drawn through its picture, on whatever surface
            AffineTransform placement;
            Rect own; // a plain view's on the surface; a layered view's on its picture
            Rect subtree; // on the surface
            double opacity = 1;
            std::uint64_t order = 0; // in the frame before, on whatever surface
        };
        Was wasOf(const View& view, const Above& above) const;
        // Whether `view` and its subviews land as they did last frame: nothing in its subtree
        // changed, and its superviews place it as they did then, on the screen or on the same
        // picture, with no change above that reaches it and no scroll or switch of surface.
        bool isUnchanged(const View& view, bool subtreeChanged, const Above& above) const;
        // Takes over what `view` and its subviews noted last frame for this one, in this frame's
        // order of drawing, without looking at them again.
        void keepPlaced(View& view);
        void keepPlacedSubtree(View& view, std::int64_t shift);
        // Whether a view that starts or stops being drawn through its picture, where it was, shows
        // the same pixels inside its bounds either way: it paints them over with an opaque colour,
        // and its picture is put down pixel for pixel.
        bool switchesQuietly(const View& view, const DrawnStyle& style, const Was& was, const Above& above,
            const AffineTransform& toSurface) const;

        // How a noted change lies on the screen.
        enum class Kind {
            Moves, // where pixels were last frame, which a scroll may have moved: their new place is damage too
            Settled, // in this frame's places
            Marker, // a change of order only: the pixels a scroll moves
        };
        struct Entry {
            Change change;
            Kind kind = Kind::Moves;
        };

        void damage(const Rect& area, Kind kind = Kind::Moves)
        {
            if (area.isEmpty())
                return;
            if (target_)
                target_->add(area);
            else
                entries_.push_back({ { area, at_ }, kind });
        }
        void settle(const Rect& area) { damage(area, Kind::Settled); }
        // The parts of `area` outside the whole pixels of the view's bounds on the screen.
        void damageAround(const Rect& area, const AffineTransform& toSurface, const DrawnStyle& style, const Rect& clip)
        {
            double scale = Screen::main().drawingScale();
            Rect inside = wholePixelsIn(toSurface.apply(style.shown.bounds).intersection(clip), scale);
            for (const Rect& part : Region::partsOutside(area, inside))
                damage(part);
        }

        void visitPlain(View& view, const DrawnStyle& style, const Above& above, const AffineTransform& toSurface,
            const Was& was, bool needsDisplay, bool subtreeNeedsDisplay, bool reachesSubviews, bool quietSwitch);
        // Whether a view drawn plain on the screen keeps the picture it was drawn through and notes
        // what changes on it (see View::DrawnArea::keepsPicture).
        bool followsPicture(const View& view, const Above& above, const AffineTransform& toSurface, const Was& was,
            bool samePlacement) const;
        // Notes the changes of entries_ from `first` on, in `view`'s bounds coordinates, on the
        // picture it keeps, and what the clip above it hides of the picture.
        void notePictureChanges(View& view, const AffineTransform& toSurface, const Rect& clip, std::size_t first);
        void visitLayered(View& view, const DrawnStyle& style, const Above& above, const AffineTransform& toSurface,
            const Was& was, bool needsDisplay, bool subtreeNeedsDisplay, bool reachesSubviews, bool quietSwitch);
        // Visits the subviews and returns the union of `area` with what they draw on the surface;
        // `parts` gains where each drew in the last frame and where it draws now.
        struct Parts {
            const View* wasOn = nullptr; // the surface the subviews were drawn on last frame
            Region was;
            Region is;
        };
        Rect visitSubviews(View& view, const Above& below, Rect area, Parts* parts = nullptr);
        std::optional<Scroll> scrollOf(View& view, const DrawnStyle& style, const Above& above,
            const AffineTransform& toSurface, const Rect& own) const;
        // A view drawn over the pixels a scroll moved hid them where it was and shows where it is
        // (noted now, damage once finish() knows which pixels the scroll moves).
        void damageOverScrolls(const Rect& was, const Rect& is, std::uint64_t order);
        // Which opaque views on top keep their pixels: nothing at or after them changed there, and
        // a scroll below them can leave them out of what it moves. Trims those scrolls.
        std::vector<Rect> keepCovers(const Rect& screen);
        // Notes `view` as the first that an animation moves, fades or scales on the screen, if it
        // is; call before it takes its place in the order.
        void noteAnimated(const View& view);
        // Notes where `view`, drawn at `order` on the screen, hides what lies below it
        // (opaqueArea), when that is large enough to count (kSmallestCover); answers that cover,
        // empty when there is none.
        Rect noteCover(const View& view, const DrawnStyle& style, const AffineTransform& toSurface, const Rect& clip,
            std::uint64_t order, const Was& was);

        // A view drawn over a scroll: its area, and the scroll whose moved pixels it must be drawn over.
        struct OverScroll {
            Rect area;
            std::uint64_t order = 0;
            const Scroll* scroll = nullptr;
        };

        std::uint64_t previous_;
        std::uint64_t current_;
        bool allowsBlits_;
        bool passesUnchanged_; // subtrees that did not change are kept without a look (see isUnchanged)
        std::uint64_t order_ = 0;
        // What changed on the picture being walked; nullptr on the screen, whose changes are
        // entries_, made into the frame's damage once by finish().
        Region* target_ = nullptr;
        std::deque<Scroll> scrolls_; // subviews keep pointers to theirs
        std::vector<Change> edges_; // parts of scrolled views that fall on no whole pixel
        std::vector<OverScroll> overScrolls_;
        std::vector<Entry> entries_; // on the screen, in the order noted
        std::vector<Change> changes_; // of the whole frame, made by finish()
        std::uint64_t at_ = 0; // the order of the view whose damage is being noted
        View* lastPlaced_ = nullptr; // the view of order_
        bool animates_ = false;
        std::shared_ptr<View> drawnBeforeAnimated_;
        std::uint64_t firstAnimatedOrder_ = 0;
        std::deque<Former> formers_; // subviews keep pointers to theirs
    };

    Walk::Was Walk::wasOf(const View& view, const Above& above) const
    {
        const auto& drawn = DrawnAccess::drawn(view);
        Was was;
        if (drawn.frame != previous_)
            return was;
        was.hadPicture = drawn.layered;
        const AffineTransform* map = nullptr;
        if (drawn.surface != above.surface) {
            if (!above.former || drawn.surface != above.former->surface)
                return was;
            map = &above.former->toSurface;
        }
        was.placed = true;
        was.layered = drawn.layered;
        was.placement = map ? drawn.placement.concat(*map) : drawn.placement;
        was.own = map && !drawn.layered ? map->apply(drawn.own) : drawn.own;
        was.subtree = map ? map->apply(drawn.subtree) : drawn.subtree;
        was.opacity = drawn.opacity;
        was.order = drawn.order;
        return was;
    }

    bool Walk::switchesQuietly(const View& view, const DrawnStyle& style, const Was& was, const Above& above,
        const AffineTransform& toSurface) const
    {
        return was.placed && was.layered != style.layered && above.surface == nullptr && !above.scroll
            && was.opacity >= 1 && nearlyEqual(was.placement, toSurface) && toSurface.a == 1 && toSurface.d == 1
            && !opaqueArea(view, style, toSurface, above.clip).isEmpty();
    }

    bool Walk::isUnchanged(const View& view, bool subtreeChanged, const Above& above) const
    {
        const auto& drawn = DrawnAccess::drawn(view);
        return passesUnchanged_ && !subtreeChanged && !above.forced && !above.scroll && !above.former
            && drawn.frame == previous_ && drawn.surface == above.surface && drawn.givenPlain == above.plain
            && drawn.givenClip == above.clip && drawn.givenToSurface == above.toSurface;
    }

    void Walk::keepPlaced(View& view)
    {
        const auto& drawn = DrawnAccess::drawn(view);
        keepPlacedSubtree(view, std::int64_t(order_ + 1) - std::int64_t(drawn.order));
        order_ = drawn.lastInSubtree;
    }

    void Walk::keepPlacedSubtree(View& view, std::int64_t shift)
    {
        ++DrawCounts::current().viewsKeptForDamage;
        auto& drawn = DrawnAccess::drawn(view);
        std::uint64_t wasOrder = drawn.order;
        drawn.frame = current_;
        drawn.order += std::uint64_t(shift);
        drawn.lastInSubtree += std::uint64_t(shift);
        lastPlaced_ = &view;
        // As the walk notes them for a view that did not change: what hides what lies below it,
        // and on the screen, what it draws over a scroll's moved pixels.
        if (!drawn.cover.isEmpty())
            tracker().covers.push_back({ drawn.cover, drawn.order, wasOrder });
        if (drawn.surface == nullptr && !scrolls_.empty()) {
            const Rect& area = drawn.layered ? drawn.subtree : drawn.own;
            damageOverScrolls(area, area, drawn.order);
        }
        // Subviews that were not drawn last frame (hidden, transparent) are not drawn now either.
        for (const auto& subview : view.subviews()) {
            if (DrawnAccess::drawn(*subview).frame == previous_)
                keepPlacedSubtree(*subview, shift);
        }
    }

    void Walk::visit(View& view, const Above& above)
    {
        auto& drawn = DrawnAccess::drawn(view);
        if (isUnchanged(view, DrawnAccess::takeSubtreeChanged(view), above)) {
            keepPlaced(view);
            return;
        }
        ++DrawCounts::current().viewsVisitedForDamage;
        Was was = wasOf(view, above);
        bool needsDisplay = DrawnAccess::takeNeedsDisplay(view);
        bool subtreeNeedsDisplay = DrawnAccess::takeSubtreeNeedsDisplay(view);
        DrawnStyle style = DrawnStyle::of(view);
        const Rect& bounds = style.shown.bounds;
        AffineTransform toSuper
            = above.placed ? style.toSuperview() : AffineTransform::makeTranslation(-bounds.x(), -bounds.y());
        AffineTransform toSurface = toSuper.concat(above.toSurface);
        // A singular transform flattens the view and its subviews to nothing.
        if (!DrawnStyle::isDrawn(view, style) || !toSurface.inverted()) {
            // What it hid changes from where it would have been drawn up. One that is fading in
            // from nothing is animated there already.
            at_ = order_ + 1;
            if (above.surface == nullptr && !view.isHidden())
                noteAnimated(view);
            if (was.placed)
                damage(was.subtree);
            drawn.frame = 0;
            drawn.layered = false;
            DrawnAccess::dropPicture(view);
            return;
        }
        bool quietSwitch = switchesQuietly(view, style, was, above, toSurface);
        bool reachesSubviews = above.forced || subtreeNeedsDisplay || (was.placed && was.opacity != style.opacity)
            || (was.placed && style.layered != was.layered && !quietSwitch);
        if (style.layered)
            visitLayered(
                view, style, above, toSurface, was, needsDisplay, subtreeNeedsDisplay, reachesSubviews, quietSwitch);
        else
            visitPlain(
                view, style, above, toSurface, was, needsDisplay, subtreeNeedsDisplay, reachesSubviews, quietSwitch);
    }

    bool Walk::followsPicture(const View& view, const Above& above, const AffineTransform& toSurface, const Was& was,
        bool samePlacement) const
    {
        // Changes are noted as the screen's damage is: on the screen, outside any scroll, through
        // a transform that keeps rectangles upright.
        const auto& drawn = DrawnAccess::drawn(view);
        if (!DrawnAccess::hasPicture(view) || above.surface != nullptr || above.scroll || above.former
            || drawn.pictureStale || drawn.pictureGeneration != tracker().generation || toSurface.b != 0
            || toSurface.c != 0 || !toSurface.inverted())
            return false;
        bool keptUnmoved = !was.layered && was.placed && drawn.keepsPicture && samePlacement;
        return was.layered || keptUnmoved;
    }

    void Walk::notePictureChanges(View& view, const AffineTransform& toSurface, const Rect& clip, std::size_t first)
    {
        auto& drawn = DrawnAccess::drawn(view);
        AffineTransform toPicture = *toSurface.inverted();
        for (std::size_t index = first; index < entries_.size(); ++index)
            drawn.pictureChanges.add(toPicture.apply(entries_[index].change.area));
        // What the clips above hide is never damage: the picture holds no more of it.
        for (const Rect& hidden : Region::partsOutside(drawn.pictureArea, toPicture.apply(clip)))
            drawn.pictureChanges.add(hidden);
    }

    void Walk::visitPlain(View& view, const DrawnStyle& style, const Above& above, const AffineTransform& toSurface,
        const Was& was, bool needsDisplay, bool subtreeNeedsDisplay, bool reachesSubviews, bool quietSwitch)
    {
        auto& drawn = DrawnAccess::drawn(view);
        std::uint64_t order = ++order_;
        lastPlaced_ = &view;
        at_ = order;
        Size moved = above.scroll ? above.scroll->blit.by : Size();
        // Where it was, in this frame's terms: a scroll above moved its pixels.
        Rect oldOwn = was.placed && !was.layered ? was.own : Rect();
        Rect unclipped = toSurface.apply(ownArea(view, style));
        Rect own = unclipped.intersection(above.clip);
        bool samePlacement = was.placed && nearlyEqual(movedBy(was.placement, moved), toSurface);
        // Under a scroll the clip cuts a view anew as it moves: what it shows of itself where the
        // scroll's pixels moved is moved with them, and what comes into sight is in the strip the
        // scroll draws.
        bool sameArea = above.scroll && !above.former && was.placed && !was.layered
            ? nearlyEqual(drawn.unclipped.offsetBy(moved.width, moved.height), unclipped)
            : nearlyEqual(oldOwn.offsetBy(moved.width, moved.height), own);
        bool changed = reachesSubviews || needsDisplay || !samePlacement || !sameArea;
        std::optional<Scroll> scroll = changed && !reachesSubviews && !needsDisplay && !was.layered
            ? scrollOf(view, style, above, toSurface, own)
            : std::nullopt;
        // A picture kept from when it was layered: from the frame it stops being layered, what
        // changes on it is what its subviews change, compared with where the picture holds them.
        bool follows = !scroll && followsPicture(view, above, toSurface, was, samePlacement);
        bool leavesPicture = follows && was.layered;
        std::size_t firstChange = entries_.size();
        std::size_t scrollsBefore = scrolls_.size();
        if (was.layered && !quietSwitch) {
            // Its picture was put down there.
            damage(was.subtree);
            damage(own);
        } else if (changed && !scroll && !quietSwitch && above.scroll && !above.former) {
            // Under a scroll its old pixels went where the scroll moved them.
            settle(oldOwn.offsetBy(moved.width, moved.height).intersection(above.clip));
            settle(own);
        } else if (changed && !scroll && !quietSwitch) {
            damage(oldOwn);
            damage(own);
        }
        if (leavesPicture) {
            // The picture's own part changed only when the view asked to be drawn again.
            firstChange = entries_.size();
            if (needsDisplay)
                drawn.pictureChanges.add(drawn.own);
        }
        if (above.surface == nullptr)
            damageOverScrolls(oldOwn, own, order);
        Rect cover;
        if (above.plain && above.surface == nullptr)
            cover = noteCover(view, style, toSurface, above.clip, order, was);

        Above below { toSurface, above.clip, above.surface, true, reachesSubviews, above.plain, above.scroll,
            above.former };
        below.plain = above.plain && style.opacity >= 1 && !(view.clipsToBounds() && view.layer().cornerRadius() > 0)
            && !view.layer().mask();
        below.clip = below.clip.intersection(toSurface.apply(clipForSubviews(view, style)));
        if (scroll) {
            scroll->order = order;
            entries_.push_back({ { scroll->blit.area, order }, Kind::Marker });
            scrolls_.push_back(*scroll);
            below.scroll = &scrolls_.back();
            for (const Rect& edge : Region::partsOutside(own, scroll->blit.area)) {
                if (!edge.isEmpty())
                    edges_.push_back({ edge, order });
            }
        }
        if (quietSwitch) {
            // Its subviews were on its picture, put down where they are now drawn.
            formers_.push_back({ &view, was.placement });
            below.former = &formers_.back();
        } else if (leavesPicture) {
            // Its subviews were on the picture it keeps: compared with where it holds them, only
            // what changed is damage, and the whole of what they draw is damage on the screen below.
            formers_.push_back({ &view, toSurface });
            below.former = &formers_.back();
            below.forced = above.forced || subtreeNeedsDisplay;
        }
        Rect subtree = visitSubviews(view, below, own);
        if (scroll)
            scrolls_.back().lastMoved = order_;
        // A scroll inside moves pixels the picture does not follow.
        follows = follows && scrolls_.size() == scrollsBefore;
        if (follows)
            notePictureChanges(view, toSurface, above.clip, firstChange);
        if (quietSwitch) {
            at_ = order;
            damageAround(was.subtree.unionWith(subtree), toSurface, style, above.clip);
            if (needsDisplay || !nearlyEqual(was.placement.apply(drawn.own), own))
                damage(own);
        } else if (leavesPicture) {
            // The whole subtree changed on the screen: from the view up, and also after its last
            // view, so that no opaque view inside it counts as keeping pixels it no longer shows.
            at_ = order;
            damage(subtree);
            at_ = order_;
            damage(subtree);
        }

        auto kept = std::move(drawn);
        drawn = {};
        drawn.frame = current_;
        drawn.order = order;
        drawn.lastInSubtree = order_;
        drawn.surface = above.surface;
        drawn.cover = cover;
        drawn.givenPlain = above.plain;
        drawn.givenToSurface = above.toSurface;
        drawn.givenClip = above.clip;
        drawn.own = own;
        drawn.subtree = subtree;
        drawn.placement = toSurface;
        drawn.opacity = style.opacity;
        drawn.unclipped = unclipped;
        // Once all of it changed, the picture is as good as none.
        if (follows && !kept.pictureChanges.contains(kept.pictureArea)) {
            drawn.pictureArea = kept.pictureArea;
            drawn.pictureChanges = std::move(kept.pictureChanges);
            drawn.pictureStale = false;
            drawn.pictureGeneration = kept.pictureGeneration;
            drawn.keepsPicture = true;
            drawn.keptOwn = was.layered ? kept.own : kept.keptOwn;
        } else {
            DrawnAccess::dropPicture(view);
        }
    }

    void Walk::visitLayered(View& view, const DrawnStyle& style, const Above& above, const AffineTransform& toSurface,
        const Was& was, bool needsDisplay, bool subtreeNeedsDisplay, bool reachesSubviews, bool quietSwitch)
    {
        auto& drawn = DrawnAccess::drawn(view);
        if (above.surface == nullptr)
            noteAnimated(view);
        std::uint64_t order = ++order_;
        lastPlaced_ = &view;
        Size moved = above.scroll ? above.scroll->blit.by : Size();
        // Its picture is in its own coordinates: it holds while the view is drawn through it, on
        // whatever surface the picture is put down.
        std::uint64_t generation = tracker().generation;
        // A view drawn plain since it was last layered may have kept its picture (see
        // followsPicture): that picture serves again, brought up to date where it changed.
        bool resumes = !was.hadPicture && was.placed && drawn.keepsPicture && DrawnAccess::hasPicture(view)
            && above.surface == nullptr && !above.former && !drawn.pictureStale;
        bool newPicture = !(was.hadPicture || resumes) || drawn.pictureGeneration != generation;
        if (newPicture) {
            drawn.pictureStale = true;
            drawn.pictureChanges.clear();
        }

        // 1. Its own drawing and its subviews go on its picture, in its bounds coordinates.
        Region changedInside = std::exchange(drawn.changedSinceFrame, Region());
        Region* outside = std::exchange(target_, &changedInside);
        Rect own = ownArea(view, style);
        Rect oldOwn = was.hadPicture ? drawn.own : resumes ? drawn.keptOwn : Rect();
        if (needsDisplay || !nearlyEqual(own, oldOwn)) {
            damage(oldOwn);
            damage(own);
        }
        Above below { AffineTransform(), clipForSubviews(view, style), &view, true, subtreeNeedsDisplay, false, nullptr,
            nullptr };
        if (quietSwitch) {
            // Its subviews were drawn on the surface, where its picture is put down now.
            formers_.push_back({ above.surface, *toSurface.inverted() });
            below.former = &formers_.back();
        } else if (resumes) {
            // Its subviews were drawn on the surface, placed as the view was there.
            formers_.push_back({ above.surface, *was.placement.inverted() });
            below.former = &formers_.back();
        }
        // Where it and its subviews drew: on its picture last frame, or on the surface when it was
        // drawn there then.
        Parts parts { was.hadPicture ? &view : above.surface, {}, {} };
        Rect wasOwn = was.hadPicture ? oldOwn : was.placed ? was.own : Rect();
        if (!wasOwn.isEmpty())
            parts.was.add(wasOwn);
        if (!own.isEmpty())
            parts.is.add(own);
        Rect area = visitSubviews(view, below, own, &parts);
        target_ = outside;
        at_ = order;

        // 2. The picture is put down on the surface: all of it again when it moved, faded or is
        //    new there (where it and its subviews draw), else where it changed, with the shadow
        //    that change casts. Put down through a turn or a scale, it lies on the pixels as the
        //    view standing does and reaches a pixel of its own past its area on each side.
        double reach = style.hasGroupShadow() ? style.shadow->reach() : 0;
        if (!isOnPixels(toSurface))
            reach += 1 / Screen::main().drawingScale();
        Rect placed = toSurface.apply(area.insetBy(-reach, -reach)).intersection(above.clip);
        Rect oldPlaced = was.placed ? was.subtree : Rect();
        bool samePlacement = was.placed && nearlyEqual(movedBy(was.placement, moved), toSurface);
        bool sameArea = nearlyEqual(oldPlaced.offsetBy(moved.width, moved.height), placed);
        if (quietSwitch) {
            damageAround(oldPlaced.unionWith(placed), toSurface, style, above.clip);
            for (const Rect& rect : changedInside.rects())
                damage(toSurface.apply(rect.insetBy(-reach, -reach)).intersection(above.clip));
        } else if (reachesSubviews || newPicture || !samePlacement || !sameArea) {
            if (!sameArea || (was.hadPicture && !was.layered) || above.former) {
                damage(oldPlaced);
            } else {
                double wasReach = was.layered ? reach : 0;
                for (const Rect& rect : parts.was.rects()) {
                    Rect part = rect.insetBy(-wasReach, -wasReach);
                    damage((was.layered ? was.placement.apply(part) : part).intersection(oldPlaced));
                }
            }
            for (const Rect& rect : parts.is.rects())
                damage(toSurface.apply(rect.insetBy(-reach, -reach)).intersection(above.clip));
        } else {
            for (const Rect& rect : changedInside.rects())
                damage(toSurface.apply(rect.insetBy(-reach, -reach)).intersection(above.clip));
        }
        if (above.surface == nullptr)
            damageOverScrolls(oldPlaced, placed, order);
        // A picture put down pixel for pixel hides what lies below it where its view paints an
        // opaque background, as the view drawn there directly does.
        drawn.cover = Rect();
        if (above.plain && above.surface == nullptr && toSurface.a == 1 && toSurface.d == 1)
            drawn.cover = noteCover(view, style, toSurface, above.clip, order, was);
        if (!drawn.pictureStale)
            drawn.pictureChanges.add(changedInside);

        drawn.own = own;
        drawn.subtree = placed;
        drawn.placement = toSurface;
        drawn.opacity = style.opacity;
        drawn.frame = current_;
        drawn.order = order;
        drawn.lastInSubtree = order_;
        drawn.surface = above.surface;
        drawn.layered = true;
        drawn.pictureArea = area;
        drawn.pictureGeneration = generation;
        drawn.keepsPicture = false;
        drawn.givenToSurface = above.toSurface;
        drawn.givenClip = above.clip;
        drawn.givenPlain = above.plain;
    }

    Rect Walk::visitSubviews(View& view, const Above& below, Rect area, Parts* parts)
    {
        // The walk only notes where views land: nothing it calls adds or removes a view, so the
        // list is read in place, without a copy (and a count taken on each subview) every frame.
        const auto& subviews = view.subviews();
        for (const auto& subview : subviews) {
            const auto& placed = DrawnAccess::drawn(*subview);
            if (parts && placed.frame == previous_ && placed.surface == parts->wasOn && !placed.subtree.isEmpty())
                parts->was.add(placed.subtree);
            visit(*subview, below);
            if (placed.frame == current_) {
                area = area.unionWith(placed.subtree);
                if (parts && !placed.subtree.isEmpty())
                    parts->is.add(placed.subtree);
            }
        }
        return area;
    }

    std::optional<Scroll> Walk::scrollOf(View& view, const DrawnStyle& style, const Above& above,
        const AffineTransform& toSurface, const Rect& own) const
    {
        // Only a view that clips its subviews to an opaque plain rectangle, on the screen and put
        // down there as it was, whose bounds origin alone moved by whole pixels: every pixel of it
        // then comes from its own drawing and its subviews', moved as one.
        const auto& drawn = DrawnAccess::drawn(view);
        double scale = Screen::main().drawingScale();
        if (!allowsBlits_ || above.surface != nullptr || !above.plain || above.scroll || !view.clipsToBounds()
            || drawn.frame != previous_ || drawn.surface != nullptr || drawn.layered || !nearlyEqual(drawn.own, own))
            return std::nullopt;
        const AffineTransform& was = drawn.placement;
        bool onlyMoved = toSurface.a == 1 && toSurface.d == 1 && toSurface.b == 0 && toSurface.c == 0 && was.a == 1
            && was.d == 1 && was.b == 0 && was.c == 0;
        Size by { toSurface.tx - was.tx, toSurface.ty - was.ty };
        if (!onlyMoved || !isWholePixels(by.width, scale) || !isWholePixels(by.height, scale))
            return std::nullopt;
        Rect opaque = opaqueArea(view, style, toSurface, above.clip);
        if (opaque.isEmpty() || !nearlyEqual(opaque, own))
            return std::nullopt;
        Rect area = wholePixelsIn(opaque, scale);
        if (area.isEmpty() || std::abs(by.width) >= area.width() || std::abs(by.height) >= area.height())
            return std::nullopt;
        for (const Scroll& other : scrolls_) {
            if (other.blit.area.intersects(area))
                return std::nullopt;
        }
        return Scroll { Blit { area, by }, 0, 0, drawn.order, drawn.lastInSubtree };
    }

    void Walk::damageOverScrolls(const Rect& was, const Rect& is, std::uint64_t order)
    {
        for (const Scroll& scroll : scrolls_) {
            if (scroll.lastMoved == 0 || order <= scroll.lastMoved)
                continue;
            for (const Rect& area : { was, is }) {
                if (area.intersects(scroll.blit.area))
                    overScrolls_.push_back({ area, order, &scroll });
            }
        }
    }

    void Walk::noteAnimated(const View& view)
    {
        if (animates_ || !(view.isAnimating() || view.layer().hasAnimations()))
            return;
        animates_ = true;
        firstAnimatedOrder_ = order_ + 1;
        // Only a view owned through a shared pointer can be followed from frame to frame.
        if (lastPlaced_) {
            if (auto owned = lastPlaced_->weak_from_this().lock())
                drawnBeforeAnimated_ = std::static_pointer_cast<View>(owned);
        }
    }

    Rect Walk::noteCover(const View& view, const DrawnStyle& style, const AffineTransform& toSurface, const Rect& clip,
        std::uint64_t order, const Was& was)
    {
        Rect opaque = opaqueArea(view, style, toSurface, clip);
        if (opaque.width() * opaque.height() < kSmallestCover)
            return {};
        tracker().covers.push_back({ opaque, order, was.placed ? was.order : 0 });
        return opaque;
    }

    std::vector<Rect> Walk::keepCovers(const Rect& screen)
    {
        double scale = Screen::main().drawingScale();
        const TrackerState& state = tracker();
        std::vector<Rect> kept;
        for (const Cover& cover : state.covers) {
            Rect area = wholePixelsIn(cover.area.intersection(screen), scale);
            if (area.isEmpty())
                continue;
            // 1. Nothing drawn from it up changed there: not it, its subviews, nor what lies over it.
            //    What changed between frames counts when it was drawn after the cover then, or
            //    nobody knows where.
            auto changedThere = [&](const Change& change, std::uint64_t from) {
                return change.order >= from && change.area.intersects(area);
            };
            if (std::any_of(entries_.begin(), entries_.end(),
                    [&](const Entry& entry) { return changedThere(entry.change, cover.order); }))
                continue;
            auto changedBefore = [&](const Change& c) {
                return c.area.intersects(area)
                    && (c.order == 0 || cover.previousOrder == 0 || c.order >= cover.previousOrder);
            };
            if (std::any_of(state.added.begin(), state.added.end(), changedBefore)
                || std::any_of(state.left.begin(), state.left.end(), changedBefore))
                continue;
            // 2. A scroll below it moves none of its pixels: the cover lies across the whole width of
            //    the scroll's pixels at their top or bottom, and the scroll moves those it leaves.
            //    A scroll drawn over it hides it there.
            bool keeps = true;
            std::vector<std::pair<Scroll*, Rect>> trims;
            for (Scroll& scroll : scrolls_) {
                Rect moved = scroll.blit.area;
                if (!moved.intersects(area))
                    continue;
                bool across = area.minX() <= moved.minX() && area.maxX() >= moved.maxX();
                Rect rest;
                if (across && area.maxY() >= moved.maxY() && area.minY() > moved.minY())
                    rest = Rect(moved.minX(), moved.minY(), moved.width(), area.minY() - moved.minY());
                else if (across && area.minY() <= moved.minY() && area.maxY() < moved.maxY())
                    rest = Rect(moved.minX(), area.maxY(), moved.width(), moved.maxY() - area.maxY());
                if (cover.order <= scroll.lastMoved || rest.isEmpty()
                    || std::abs(scroll.blit.by.height) >= rest.height()) {
                    keeps = false;
                    break;
                }
                trims.emplace_back(&scroll, rest);
            }
            if (!keeps)
                continue;
            for (auto& [scroll, rest] : trims)
                scroll->blit.area = rest;
            kept.push_back(area);
        }
        return kept;
    }

    void Walk::finish(const Rect& screen, DamageTracker::FrameChanges& frame)
    {
        const TrackerState& state = tracker();
        std::vector<Rect> covers = keepCovers(screen);
        // A view drawn over a scroll: its pixels were moved with the scroll's.
        for (const OverScroll& over : overScrolls_) {
            at_ = over.order;
            damage(over.area.intersection(over.scroll->blit.area));
        }
        // 1. Every change in its place in this frame: pixels that a scroll moved out of date are
        //    out of date where they went too; a view that left from under a scroll left nothing
        //    behind where the scroll moved other pixels in.
        auto addMoved = [&](const Rect& area, std::uint64_t order, const Scroll* leftFrom) {
            bool inside = false;
            for (const Scroll& scroll : scrolls_) {
                const Blit& blit = scroll.blit;
                Rect kept = blit.area.intersection(blit.area.offsetBy(blit.by.width, blit.by.height));
                Rect moved = area.intersection(blit.area).offsetBy(blit.by.width, blit.by.height).intersection(kept);
                if (!moved.isEmpty())
                    changes_.push_back({ moved, order });
                if (&scroll == leftFrom) {
                    inside = true;
                    for (const Rect& part : Region::partsOutside(area, blit.area))
                        if (!part.isEmpty())
                            changes_.push_back({ part, order });
                }
            }
            if (!inside)
                changes_.push_back({ area, order });
        };
        for (const Change& change : state.added)
            addMoved(change.area, change.order, nullptr);
        for (const Change& change : state.left) {
            auto under = std::find_if(scrolls_.begin(), scrolls_.end(),
                [&](const Scroll& scroll) { return change.order > scroll.wasFirst && change.order <= scroll.wasLast; });
            addMoved(change.area, change.order, under == scrolls_.end() ? nullptr : &*under);
        }
        std::vector<Change> markers;
        for (const Entry& entry : entries_) {
            if (entry.kind == Kind::Moves)
                addMoved(entry.change.area, entry.change.order, nullptr);
            else if (entry.kind == Kind::Settled)
                changes_.push_back(entry.change);
            else
                markers.push_back(entry.change);
        }
        // 2. The strips the scrolls left to draw, and the edges of scrolled views off whole pixels.
        for (const Scroll& scroll : scrolls_) {
            const Blit& blit = scroll.blit;
            Rect kept = blit.area.intersection(blit.area.offsetBy(blit.by.width, blit.by.height));
            for (const Rect& strip : Region::partsOutside(blit.area, kept))
                if (!strip.isEmpty())
                    changes_.push_back({ strip, scroll.order });
            frame.blits.push_back(blit);
            frame.blitOrders.push_back(scroll.order);
        }
        for (const Change& edge : edges_) {
            Rect area = edge.area.intersection(screen);
            if (!area.isEmpty())
                changes_.push_back({ area, edge.order });
        }
        // 3. The damage: all of that, less the opaque views on top that keep their pixels.
        for (const Change& change : changes_)
            frame.damage.add(change.area.intersection(screen));
        for (const Rect& cover : covers)
            frame.damage = frame.damage.minus(cover);
        for (const Cover& cover : state.covers)
            frame.opaque.push_back({ cover.area, cover.order });
        changes_.insert(changes_.end(), markers.begin(), markers.end());
    }

    Rect pictureAreaOf(const View& view, const DrawnStyle& style)
    {
        Rect area = ownArea(view, style);
        Rect clip = clipForSubviews(view, style);
        for (const auto& subview : view.subviews()) {
            DrawnStyle substyle = DrawnStyle::of(*subview);
            AffineTransform toSuper = substyle.toSuperview();
            if (!DrawnStyle::isDrawn(*subview, substyle) || !toSuper.inverted())
                continue;
            Rect inner = pictureAreaOf(*subview, substyle);
            if (substyle.hasGroupShadow()) {
                double reach = substyle.shadow->reach();
                inner = inner.insetBy(-reach, -reach);
            }
            area = area.unionWith(toSuper.apply(inner).intersection(clip));
        }
        return area;
    }

    DamageTracker::FrameChanges collectChanges(bool allowsBlits)
    {
        TrackerState& state = tracker();
        std::uint64_t previous = state.frame++;
        Rect screen = Screen::main().bounds();
        state.covers.clear();
        Walk walk(previous, allowsBlits && !state.everything, !state.everything);
        // Windows are placed at their frame on the screen, their bounds origin at its top left corner.
        auto windows = Screen::main().windows();
        for (auto& window : windows) {
            Rect frame = window->frame();
            walk.visit(*window, { AffineTransform::makeTranslation(frame.x(), frame.y()), screen, nullptr, false });
        }
        DamageTracker::FrameChanges changes;
        walk.finish(screen, changes);
        if (state.everything) {
            changes.damage = Region(screen);
            changes.blits.clear();
            changes.blitOrders.clear();
            changes.changes = { { screen, 0 } };
        } else {
            changes.changes = std::move(walk.changes());
            changes.animates = walk.animates();
            changes.drawnBeforeAnimated = walk.drawnBeforeAnimated();
            changes.firstAnimatedOrder = walk.firstAnimatedOrder();
        }
        state.damage.clear();
        state.added.clear();
        state.left.clear();
        state.everything = false;
        return changes;
    }

} // namespace

Region DamageTracker::collect()
{
    return collectChanges(false).damage;
}

DamageTracker::FrameChanges DamageTracker::collectFrame()
{
    return collectChanges(true);
}

void DamageTracker::add(const Rect& area)
{
    if (area.isEmpty())
        return;
    tracker().damage.add(area);
    tracker().added.push_back({ area, 0 });
}

void DamageTracker::addEverything()
{
    tracker().everything = true;
    ++tracker().generation;
}

bool DamageTracker::hasPendingDamage()
{
    const TrackerState& state = tracker();
    return state.everything || !state.damage.isEmpty();
}

bool DamageTracker::isOutside(const View& view, const Region& area, double scale, std::uint64_t before)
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
        if (drawn.surface != nullptr)
            return false;
        Rect pixels = Region(part).pixelsAt(scale, Rect(-1e9, -1e9, 2e9, 2e9)).bounds();
        bool hidden = std::any_of(state.covers.begin(), state.covers.end(), [&](const Cover& cover) {
            return cover.order > drawn.lastInSubtree && cover.order < before
                && Region::wholePixelsInside(cover.area, scale).contains(pixels);
        });
        if (!hidden)
            return false;
    }
    return true;
}

std::optional<DamageTracker::Order> DamageTracker::orderOf(const View& view)
{
    const auto& drawn = DrawnAccess::drawn(view);
    if (drawn.frame != tracker().frame)
        return std::nullopt;
    return Order { drawn.order, drawn.lastInSubtree };
}

DamageTracker::PictureChanges DamageTracker::takePictureChanges(View& view)
{
    auto& drawn = DrawnAccess::drawn(view);
    PictureChanges changes;
    changes.whole = drawn.pictureStale || !drawn.layered || drawn.pictureGeneration != tracker().generation;
    if (!changes.whole)
        changes.changed = std::move(drawn.pictureChanges);
    drawn.pictureChanges.clear();
    drawn.pictureStale = false;
    return changes;
}

std::uint64_t DamageTracker::pictureGeneration()
{
    return tracker().generation;
}

Rect DamageTracker::pictureArea(const View& view)
{
    return pictureAreaOf(view, DrawnStyle::of(view));
}

void DamageTracker::viewWillLeave(View& view)
{
    auto& drawn = DrawnAccess::drawn(view);
    if (drawn.frame == tracker().frame && !drawn.subtree.isEmpty()) {
        if (!drawn.surface) {
            tracker().damage.add(drawn.subtree);
            tracker().left.push_back({ drawn.subtree, drawn.order });
            // What it drew is gone from the pictures its superviews keep.
            for (View* holder = view.superview(); holder; holder = holder->superview()) {
                auto& picture = DrawnAccess::drawn(*holder);
                if (!picture.keepsPicture || picture.frame != tracker().frame)
                    continue;
                if (auto toPicture = picture.placement.inverted())
                    picture.pictureChanges.add(toPicture->apply(drawn.subtree));
                else
                    DrawnAccess::dropPicture(*holder);
            }
        } else {
            // What it drew changes the picture of the layered view that holds it, when it still does.
            View* holder = view.superview();
            while (holder && holder != drawn.surface)
                holder = holder->superview();
            if (holder) {
                auto& picture = DrawnAccess::drawn(*holder);
                picture.changedSinceFrame.add(drawn.subtree);
                if (!picture.pictureStale)
                    picture.pictureChanges.add(drawn.subtree);
            } else {
                addEverything();
            }
        }
    }
    drawn.frame = 0;
    DrawnAccess::dropPicture(view);
}

void DamageTracker::reset()
{
    TrackerState& state = tracker();
    state.damage.clear();
    state.added.clear();
    state.left.clear();
    state.everything = true;
    ++state.generation;
    // Nothing placed so far counts as on the screen any more.
    ++state.frame;
}

} // namespace ui
