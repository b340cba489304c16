#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Responder.h"

namespace gfx {
class Context;
}

namespace ui {

class GestureRecognizer;
class Window;
namespace detail {
    struct KeptLayer;
}

// Below this alpha a view counts as invisible: it is not drawn, takes no touches or keys, and
// neither do its subviews.
inline constexpr double kInvisibleAlpha = 0.01;

// How a view follows its superview's size changes (combine with |). Flexible parts take up the
// change in proportion to their size; without any flexible part the view keeps its distance to
// the top left corner.
enum class AutoresizingMask : unsigned {
    None = 0,
    FlexibleLeftMargin = 1,
    FlexibleWidth = 2,
    FlexibleRightMargin = 4,
    FlexibleTopMargin = 8,
    FlexibleHeight = 16,
    FlexibleBottomMargin = 32,
};
constexpr AutoresizingMask operator|(AutoresizingMask a, AutoresizingMask b)
{
    return AutoresizingMask(unsigned(a) | unsigned(b));
}
constexpr bool contains(AutoresizingMask mask, AutoresizingMask part)
{
    return (unsigned(mask) & unsigned(part)) != 0;
}

// What a control stands for in its popup, sheet or alert: Default is pressed by Enter (and drawn
// as the default), Cancel by Escape; a lone Ok is both.
enum class KeyRole : unsigned { None = 0, Default = 1, Cancel = 2, DefaultAndCancel = 3 };
constexpr bool contains(KeyRole roles, KeyRole role)
{
    return (unsigned(roles) & unsigned(role)) != 0;
}

// How content drawn at a natural size (an image) is placed in the bounds. Stored here for the
// views that draw such content; Redraw asks for a redraw when the bounds change size.
enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// A rectangle on screen that draws itself and handles touches, and the node of the view tree.
//
// Geometry: `center` (in the superview's coordinates), `bounds` (own coordinates: the origin is
// what shows at the top left corner, the size is the view's size) and `transform` (applied about
// the centre) are stored; `frame` is derived from them (the bounding box in the superview).
//
// Passes: setters store state and mark what is stale (setNeedsLayout, setNeedsDisplay); the run
// loop then lays out (layoutSubviews sets the frames of direct subviews) and draws (ui::Renderer
// paints background, layer style, draw() and then the subviews). Never call layoutSubviews or
// draw yourself.
//
// Ownership: a view owns its subviews; superview() and window() are plain non-owning pointers,
// valid while the view is in the tree. Views are always made with std::make_shared (they hand out
// shared_from_this). Main thread only.
class View : public Responder {
public:
    explicit View(const Rect& frame = {});
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    std::shared_ptr<View> sharedView() { return std::static_pointer_cast<View>(shared_from_this()); }

    // Geometry. While an animation block runs (ui::Animator) these changes are animated.
    Rect frame() const;
    void setFrame(const Rect& frame);
    Rect bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    const AffineTransform& transform() const { return transform_; }
    void setTransform(const AffineTransform& transform);

    // Appearance.
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    Color backgroundColor() const { return backgroundColor_; } // clear by default
    void setBackgroundColor(Color color);
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    // The tint of template images and control accents: this view's own, else the superview's,
    // else the system blue.
    Color tintColor() const;
    void setTintColor(std::optional<Color> color);
    std::optional<Color> ownTintColor() const { return tintColor_; } // set on this view, not inherited
    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }

    // Interaction. Hidden views, views with alpha below kInvisibleAlpha and views with interaction
    // off get no touches or keys, and neither do their subviews.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled);
    // Whether this view itself may take touches and keys: shown, not invisible, interaction on.
    // Its ancestors are not asked.
    bool isShownForInput() const { return !hidden_ && alpha_ >= kInvisibleAlpha && userInteractionEnabled_; }

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // This view or the first descendant (depth first, subviews in order) with `tag`.
    View* viewWithTag(int tag);

    // Hierarchy. Adding a view that has another superview moves it.
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    Window* window() const;
    // This view as a window, or null: a window is the root of the tree it shows.
    virtual Window* asWindow() { return nullptr; }
    const Window* asWindow() const { return const_cast<View*>(this)->asWindow(); }
    View* asView() override { return this; }
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, std::size_t index); // index past the end appends
    void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    void removeFromSuperview();
    void removeAllSubviews();
    void bringSubviewToFront(const View* subview);
    void sendSubviewToBack(const View* subview);
    // True for the view itself too.
    bool isDescendantOfView(const View* view) const;

    // Layout. A view that needs layout marks the views around it up to the top of its tree, so
    // that the pass walks only the branches where layout waits.
    void setNeedsLayout();
    // Runs pending layout of this view and its subtree now (used inside animation blocks so that
    // the new frames are animated). Visits only the subviews under which layout waits.
    void layoutIfNeeded();
    bool needsLayout() const { return needsLayout_; }
    AutoresizingMask autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(AutoresizingMask mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }
    // The size this view would like within `size`; the default is its current size.
    virtual Size sizeThatFits(Size size) const;
    // Resizes the view to sizeThatFits(current size), keeping its top left corner.
    void sizeToFit();
    // The part of the view covered by the window's status bar and home indicator areas.
    EdgeInsets safeAreaInsets() const;
    // The strips along this view's edges that a container's bars lie over (the tab bar over the
    // bottom of a screen that runs beneath it). Set by the container controllers on the root view of
    // the controller they show; 0 where no bar lies.
    EdgeInsets barInsets() const { return barInsets_; }
    void setBarInsets(EdgeInsets insets);
    // How far the bars lying over this view or over any of its ancestors reach into this view from
    // each edge (each at most the view's height or width).
    EdgeInsets insetsCoveredByBars() const;

    // Drawing. Asks for a new picture of the window; a hidden view (or one inside a hidden view)
    // asks for none.
    void setNeedsDisplay();
    // True when some of the view can be seen: it is in a visible window, neither it nor an
    // ancestor is hidden or fully transparent, and its bounds overlap the window's.
    bool isShownOnScreen() const;

    // Coordinates. `view` nullptr means the window's coordinates. Both views must share a window
    // (or a common ancestor). Points go through every transform on the way.
    Point convertPoint(Point point, const View* toView) const;
    Point convertPointFromView(Point point, const View* fromView) const;
    Rect convertRect(const Rect& rect, const View* toView) const; // bounding box of the converted corners
    Rect convertRectFromView(const Rect& rect, const View* fromView) const;

    // Hit-testing, with `point` in this view's bounds coordinates. hitTest answers the deepest
    // visible, interactive descendant (front-most first) whose pointInside holds, or this view,
    // or nothing.
    virtual View* hitTest(Point point);
    virtual bool pointInside(Point point) const;

    // Gesture recognizers attached to this view; the view owns them.
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    // Asked before a recognizer that sees a touch on this view begins; controls refuse the
    // single-tap recognizers of their ancestors so that their own actions win.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer);

    // ---- Keyboard focus (ui::KeyboardFocus keeps it per window) ----
    // Whether the view is a stop of the focus chain (Tab): each control answers for itself, by
    // its kind and state; plain views are none. Shown, enabled and uncovered are checked apart.
    virtual bool acceptsFocus() const { return false; }
    // Whether the chain looks for stops among the subviews: a control's parts are not stops of
    // their own, and a keypad keeps its keys out (the physical keyboard types them already).
    virtual bool focusChainEntersSubviews() const { return true; }
    // Whether focusing the view gives it the keyboard (a text input becomes first responder).
    virtual bool isTextInput() const { return false; }
    // Whether this stop is the list or picker of its screen or popup: the arrows that nothing
    // focused takes bring the focus here, with its ring, and act here (ui::KeyInput).
    virtual bool takesStrayArrows() const { return false; }
    // A text input that takes what is typed while nothing takes it (a search field).
    virtual bool takesStrayTyping() const { return false; }
    // For a list: how many entries it shows (-1: no list), and picking the only one as a tap would
    // (false when it shows more or none): Enter in the list's search field.
    virtual int entryCount() const { return -1; }
    virtual bool chooseOnlyEntry() { return false; }
    // For a list that has the focus: puts its keys and ring on its first entry (a search's first
    // result); false where it shows none.
    virtual bool keysToFirstEntry() { return false; }
    // The keys this view takes itself (a button Space, a list the arrows); answers whether it took
    // the key. keyDown asks it first and passes on what it leaves; ui::KeyInput also asks the
    // scope's list for the arrows nothing took, once it has the focus.
    virtual bool handleOwnKey(const KeyEvent& event)
    {
        (void)event;
        return false;
    }
    bool keyDown(const KeyEvent& event) override;
    // A key scope is the end of the keys' chain: past it lies what it covers.
    Responder* nextKeyResponder() const override;
    // Where the focus ring goes, in window coordinates: the view's frame by default.
    virtual Rect focusRingRect() const;
    // Presses the control that Enter (KeyRole::Default) or Escape (KeyRole::Cancel) stands for,
    // when this view is it; see ui::Control::setKeyRole.
    virtual bool pressForKeyRole(KeyRole role)
    {
        (void)role;
        return false;
    }
    // Whether this view is the enabled control that Enter (KeyRole::Default) or Escape stands for.
    virtual bool hasKeyRole(KeyRole role) const
    {
        (void)role;
        return false;
    }
    // For a list or picker that shows a choice (the ticked row of a picker): selects the chosen
    // entry, so that the keys and the ring start there, and answers true; false where the view
    // shows no choice. Window::presentOverlay asks it of an overlay's views.
    virtual bool selectChosenEntry() { return false; }
    // A modal key scope: a popup, sheet or alert laid over the screens. While one shows, keys go
    // only into the front-most, the focus chain is its stops, and nothing behind it hears a key.
    // A view is one while it is shown through Window::presentOverlay.
    bool isKeyScope() const { return keyScope_; }
    // A focus group: a column of the window (a split view's side menu, its pane) whose stops stay
    // together in the focus chain, in reading order among themselves; the group takes its place
    // in the chain by its own frame, as one stop would.
    bool isFocusGroup() const { return focusGroup_; }
    void setFocusGroup(bool group) { focusGroup_ = group; }
    // What the view stands for, so that the focus finds it again after its screen rebuilt or
    // reused its views (ui::KeyboardFocus). By default it comes from where the view sits: a list's
    // row stands for its data source's object (rowIdentity), a view inside a row for that object
    // and its own name ("<object> Delete"). A screen says more where that is not enough, by
    // setFocusIdentity on a view it builds from an object ("<account id> currency"); a view reused
    // for another object takes that object's identity. Empty: the view stands for itself.
    std::string focusIdentity() const;
    void setFocusIdentity(std::string identity) { focusIdentity_ = std::move(identity); }
    // For a list's row (a table or collection cell): the identity of the object its data source
    // shows in it now; empty elsewhere, and for a list that names no objects.
    virtual std::string rowIdentity() const { return {}; }
    // For a list's row: what a person would call it ("Coffee 8.40"); empty elsewhere.
    virtual std::string rowName() const { return {}; }
    // For a list's row: its place among the rows of its list (entryCount), counted across
    // sections; -1 elsewhere.
    virtual int rowIndex() const { return -1; }
    // For a list: the row shown at `index` of its rows (see rowIndex); nothing while that row is
    // off screen or leaving, and nothing elsewhere.
    virtual View* rowView(int index) const
    {
        (void)index;
        return nullptr;
    }
    // For a list: the place (see rowIndex) of its row that stands for `identity` (see rowIdentity),
    // shown or scrolled out of sight; -1 where no row does, and elsewhere.
    virtual int rowIndexStandingFor(const std::string& identity) const
    {
        (void)identity;
        return -1;
    }
    // The name a person would say for the view as a focus stop: its label, else the texts its
    // labels show (shownTexts), else its id; and inside a list's row the row's name after it
    // ("Delete, Coffee 8.40").
    std::string focusName() const;
    // What the view itself shows to be read (a label's text); empty for other views.
    virtual std::string shownText() const { return {}; }
    // The texts shown in the view's tree (shownText) by views that are shown and no focus stop of
    // their own (a stop says its own name), in reading order (top to bottom, left to right along a
    // line), each text once, joined by ", " ("US Dollar, $"); empty where none shows.
    std::string shownTexts() const;
    // For a list: the row the keys stand on, whose controls Tab reaches first from the list;
    // nothing elsewhere.
    virtual View* keyRowView() const { return nullptr; }
    // For a list: the place (see rowIndex) of the row its keys stand on, shown or scrolled out of
    // sight; -1 where they stand on none, and elsewhere.
    virtual int keyRowIndex() const { return -1; }
    // For a list: scrolls its row at `index` (see rowIndex) into the part no bar lies over, so
    // that its view and controls show; false where the list has no such row, and elsewhere.
    virtual bool scrollRowIntoView(int index)
    {
        (void)index;
        return false;
    }
    // The keys and their ring came to this stop (Tab, a screen entered or returned to): a list
    // whose keys stand on no row puts them on its chosen row, else on its first, as a desktop
    // list shows its cursor row, so that Enter opens the row the ring is on. Nothing by default.
    virtual void keysDidArrive() { }
    // Tab took the keys from this stop to another outside it: what the keys were doing here ends
    // (a list ends the typing into its row). Nothing by default.
    virtual void keysDidLeave() { }
    // Tab took the keys from a stop inside this view (not the view itself) to one outside it: a
    // control whose parts are stops of their own (a search bar's field, Cancel and scope bar) hears
    // that the keys left them all. Nothing by default.
    virtual void keysDidLeaveParts() { }

    // Resigns the first responder if it is this view or inside it. With `force` false a
    // first responder may refuse. Returns whether none is left inside.
    bool endEditing(bool force);

    // Accessibility: the identifier is for tests to find a view; the label is what the view says
    // (controls return their text).
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string identifier) { accessibilityIdentifier_ = std::move(identifier); }
    virtual std::string accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }

    // The controller whose root view this is; it becomes the view's next responder. Set by view
    // controllers.
    void setOwningController(std::weak_ptr<Responder> controller) { owningController_ = std::move(controller); }
    Responder* owningController() const { return owningController_.lock().get(); }
    Responder* nextResponder() const override;

    // What the renderer draws while animations run: the model values with the running animations
    // applied. Equal to the model values otherwise.
    struct Presentation {
        Point center;
        Rect bounds;
        AffineTransform transform;
        double alpha = 1;
        Color backgroundColor;
    };
    Presentation presentation() const;
    bool isAnimating() const { return animatedProperties_ != 0; }
    // Whether the view's running animations move, turn, scale or fade it (its centre, transform or
    // alpha) and change nothing it draws inside (its bounds, its background colour). False when
    // none runs.
    bool isAnimatingOnlyPlacement() const;
    // Interaction during a running animation is off unless the animation allowed it.
    bool isInteractionBlockedByAnimation() const { return animationBlocksInteraction_; }

    // Paints the view's own content over its background, in bounds coordinates, with `dirty` the
    // area that needs it. Changes no state. The default draws nothing.
    virtual void draw(gfx::Context& context, const Rect& dirty);

protected:
    // The area, in bounds coordinates, that draw() may paint: the bounds, unless the view draws
    // past them (text taller than its label, a knob's shadow). A redraw of the view covers this
    // area; a view that draws past it would leave what it drew there behind.
    virtual Rect drawingArea() const { return bounds_; }

    // Sets the frames of direct subviews from the bounds. The default does nothing; autoresizing
    // has already been applied when the bounds changed size.
    virtual void layoutSubviews() { }

    // Hierarchy hooks. Build subviews in the constructor, not here.
    virtual void willMoveToSuperview(View* newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() { }
    virtual void willMoveToWindow(Window* newWindow) { (void)newWindow; }
    virtual void didMoveToWindow() { }
    virtual void didAddSubview(View& subview) { (void)subview; }
    virtual void willRemoveSubview(View& subview) { (void)subview; }
    virtual void tintColorDidChange() { }
    virtual void hiddenDidChange() { }

    // Whether touches may land on this view at all (controls answer false while disabled).
    virtual bool acceptsTouches() const { return true; }

    Window* responderWindow() const override { return window(); }

private:
    friend class Animator;
    friend class DamageTracker;
    friend class Layer;
    friend class Renderer;
    friend class Window;

    // Where the last frame drew the view, kept by DamageTracker. A view is drawn on a surface: the
    // screen (screen coordinates), or the picture of the nearest superview drawn through a layer
    // of its own (that view's bounds coordinates).
    struct DrawnArea {
        // What each frame reads of every view, together.
        std::uint64_t frame = 0; // the DamageTracker::collect() that placed it; 0 for none
        std::uint64_t order = 0; // its place in the order of drawing of that frame
        std::uint64_t lastInSubtree = 0; // the place of the last view of its subtree drawn
        const View* surface = nullptr; // the layered view it was drawn on; nullptr for the screen
        bool layered = false; // drawn through a picture of its own
        Rect cover; // where it hides what lies below it on the screen; empty when nowhere
        // What its superviews gave it to be placed by: the transform to the surface, the clip,
        // and whether that clip is a plain rectangle. A view whose subtree has not changed since,
        // given the same, is placed as before.
        bool givenPlain = false;
        AffineTransform givenToSurface;
        Rect givenClip;

        Rect own; // its background, content, border and shadow; for a layered view, on its picture
        Rect subtree; // the same for it and its subviews; for a layered view, its picture put down
        AffineTransform placement; // from its bounds coordinates to its surface's
        double opacity = 1;
        Rect pictureArea; // layered: what its picture holds, in its bounds coordinates
        // Layered: what changed on its picture since ui::Renderer last brought the picture up to
        // date (bounds coordinates), and whether all of it did.
        Region pictureChanges;
        bool pictureStale = true;
        std::uint64_t pictureGeneration = 0; // DamageTracker's generation the picture follows
        // Layered: changes noted between frames (a subview removed), for its surface too.
        Region changedSinceFrame;
        Rect unclipped; // a plain view's own area on the surface before its superviews' clips
        // Plain, its picture kept from when it was layered: what changes on it is noted in
        // pictureChanges, so that the picture serves again when the view is layered again (a
        // popup's panel zooming out as it zoomed in). keptOwn is its own area on the picture.
        bool keepsPicture = false;
        Rect keptOwn;
    };

    enum class AnimatedProperty : unsigned { Center = 1, Bounds = 2, Transform = 4, Alpha = 8, BackgroundColor = 16 };

    void setKeyScope(bool scope) { keyScope_ = scope; } // by Window::presentOverlay only
    // The view leaves its place: an overlay stops being a key scope and its window's focus goes
    // back to where it was before it.
    void endKeyScope();
    void insertAt(std::shared_ptr<View> view, std::size_t index);
    void detachFromSuperview();
    void moveToWindow(Window* oldWindow, Window* newWindow);
    void notifyWillMoveToWindow(Window* newWindow);
    void notifyDidMoveToWindow();
    void notifyTintColorDidChange();
    void boundsSizeDidChange(Size oldSize);
    void autoresize(Size oldSuperSize, Size newSuperSize);
    // Asks for a redraw of the view and of everything its subviews draw (a change that reaches
    // them: clipping, order, a window's level).
    void setNeedsDisplayOfSubtree();
    // Asks the window for a new frame without marking anything of this view as changed (the tree
    // changed under it: DamageTracker finds what).
    void requestRedraw();
    // Marks this view and those above it as changed for DamageTracker's walk (see
    // subtreeChanged_), without asking for a frame.
    void noteSubtreeChanged();
    std::size_t indexOf(const View* subview) const;
    AffineTransform transformToSuperview() const;
    AffineTransform transformToAncestor(const View* ancestor) const; // nullptr: to the top of the tree

    // Model values.
    Point center_;
    Rect bounds_;
    AffineTransform transform_;
    double alpha_ = 1;
    bool hidden_ = false;
    Color backgroundColor_ = Color::clear();
    bool clipsToBounds_ = false;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    std::optional<Color> tintColor_;
    bool userInteractionEnabled_ = true;
    int tag_ = 0;
    AutoresizingMask autoresizingMask_ = AutoresizingMask::None;
    bool autoresizesSubviews_ = true;
    EdgeInsets barInsets_;
    bool needsLayout_ = true;
    bool subviewNeedsLayout_ = false; // a view of the subtree (not this one) needs layout
    bool keyScope_ = false;
    bool focusGroup_ = false;
    std::string focusIdentity_;
    std::string accessibilityIdentifier_;
    std::string accessibilityLabel_;

    // Tree.
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::weak_ptr<Responder> owningController_;

    // Redraw state, kept by DamageTracker.
    bool needsDisplay_ = false;
    bool subtreeNeedsDisplay_ = false;
    // Something in the view's subtree, itself included, changed since DamageTracker's walk last
    // looked at it: a redraw asked, a move, a fade, a view added, removed, shown or hidden. A
    // subtree without it is placed as it was and the walk passes over it.
    bool subtreeChanged_ = true;
    DrawnArea drawn_;

    // Animation state, kept by ui::Animator.
    unsigned animatedProperties_ = 0; // AnimatedProperty bits with a running animation
    bool animationBlocksInteraction_ = false;
    Presentation presentation_;

    // The picture of the view kept by ui::Renderer while the view is drawn through a layer of its
    // own, and after that while DamageTracker follows what changes on it (DrawnArea::keepsPicture);
    // nothing otherwise.
    std::unique_ptr<detail::KeptLayer> keptLayer_;

    Layer layer_; // last: it refers back to this view
};

} // namespace ui
