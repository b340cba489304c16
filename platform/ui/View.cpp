#include "platform/ui/View.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/ui/Animator.h"
#include "platform/ui/DamageTracker.h"
#include "platform/ui/DrawCounts.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/detail/KeptLayer.h"

namespace ui {

namespace {

    constexpr Color kSystemBlue = Color::fromRGBA8(0, 122, 255);

    // Spreads `change` over the flexible parts of one axis in proportion to their sizes (equally
    // when they are all zero). Returns the new margin before, size and margin after.
    struct AxisParts {
        double before, size, after;
    };
    AxisParts resizeAxis(AxisParts parts, double change, bool flexBefore, bool flexSize, bool flexAfter)
    {
        double flexibleTotal
            = (flexBefore ? parts.before : 0) + (flexSize ? parts.size : 0) + (flexAfter ? parts.after : 0);
        int flexibleCount = int(flexBefore) + int(flexSize) + int(flexAfter);
        if (flexibleCount == 0)
            return parts;
        auto share = [&](bool flexible, double part) {
            if (!flexible)
                return 0.0;
            return flexibleTotal > 0 ? change * part / flexibleTotal : change / flexibleCount;
        };
        return { parts.before + share(flexBefore, parts.before), parts.size + share(flexSize, parts.size),
            parts.after + share(flexAfter, parts.after) };
    }

} // namespace

View::View(const Rect& frame)
    : center_(frame.center())
    , bounds_(Rect({ 0, 0 }, frame.size))
    , layer_(*this)
{
    presentation_ = { center_, bounds_, transform_, alpha_, backgroundColor_ };
}

View::~View()
{
    Animator::forgetView(*this);
    for (auto& subview : subviews_)
        subview->superview_ = nullptr;
    for (auto& recognizer : recognizers_)
        recognizer->attach(nullptr);
}

// ---- Geometry ----

Rect View::frame() const
{
    Rect local(-bounds_.width() / 2, -bounds_.height() / 2, bounds_.width(), bounds_.height());
    if (!transform_.isIdentity())
        local = transform_.apply(local);
    return local.offsetBy(center_.x, center_.y);
}

void View::setFrame(const Rect& frame)
{
    Rect standard = frame.standardized();
    setCenter(standard.center());
    setBounds(Rect(bounds_.origin, standard.size));
}

void View::setBounds(const Rect& bounds)
{
    if (bounds == bounds_)
        return;
    if (Animator::isCollecting())
        Animator::willChange(*this, unsigned(AnimatedProperty::Bounds));
    Size oldSize = bounds_.size;
    bounds_ = bounds;
    if (oldSize == bounds_.size) {
        // A new origin moves what the view and its subviews draw: DamageTracker sees it move.
        requestRedraw();
        return;
    }
    boundsSizeDidChange(oldSize);
    setNeedsDisplay();
}

void View::setCenter(Point center)
{
    if (center == center_)
        return;
    if (Animator::isCollecting())
        Animator::willChange(*this, unsigned(AnimatedProperty::Center));
    center_ = center;
    setNeedsDisplay();
}

void View::setTransform(const AffineTransform& transform)
{
    if (transform == transform_)
        return;
    if (Animator::isCollecting())
        Animator::willChange(*this, unsigned(AnimatedProperty::Transform));
    transform_ = transform;
    setNeedsDisplay();
}

void View::boundsSizeDidChange(Size oldSize)
{
    if (autoresizesSubviews_) {
        for (auto& subview : subviews_)
            subview->autoresize(oldSize, bounds_.size);
    }
    setNeedsLayout();
}

void View::autoresize(Size oldSuperSize, Size newSuperSize)
{
    if (autoresizingMask_ == AutoresizingMask::None)
        return;
    Rect old = frame();
    auto m = autoresizingMask_;
    AxisParts x = resizeAxis({ old.minX(), old.width(), oldSuperSize.width - old.maxX() },
        newSuperSize.width - oldSuperSize.width, contains(m, AutoresizingMask::FlexibleLeftMargin),
        contains(m, AutoresizingMask::FlexibleWidth), contains(m, AutoresizingMask::FlexibleRightMargin));
    AxisParts y = resizeAxis({ old.minY(), old.height(), oldSuperSize.height - old.maxY() },
        newSuperSize.height - oldSuperSize.height, contains(m, AutoresizingMask::FlexibleTopMargin),
        contains(m, AutoresizingMask::FlexibleHeight), contains(m, AutoresizingMask::FlexibleBottomMargin));
    setFrame(Rect(x.before, y.before, std::max(0.0, x.size), std::max(0.0, y.size)));
}

// ---- Appearance ----

void View::setAlpha(double alpha)
{
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_)
        return;
    if (Animator::isCollecting())
        Animator::willChange(*this, unsigned(AnimatedProperty::Alpha));
    alpha_ = alpha;
    setNeedsDisplay();
}

void View::setHidden(bool hidden)
{
    if (hidden == hidden_)
        return;
    // A focus inside goes elsewhere once the change is over.
    if (Window* owner = window(); hidden && owner && owner != this)
        owner->keyboardFocus().viewWillLeave(*this);
    hidden_ = hidden;
    noteSubtreeChanged();
    // Showing or hiding changes the picture even though a hidden view asks for no redraws.
    if (Window* owner = window())
        owner->setNeedsRedraw();
    hiddenDidChange();
}

void View::setBackgroundColor(Color color)
{
    if (color == backgroundColor_)
        return;
    if (Animator::isCollecting())
        Animator::willChange(*this, unsigned(AnimatedProperty::BackgroundColor));
    backgroundColor_ = color;
    setNeedsDisplay();
}

void View::setClipsToBounds(bool clips)
{
    if (clips == clipsToBounds_)
        return;
    clipsToBounds_ = clips;
    setNeedsDisplayOfSubtree();
}

void View::setContentMode(ContentMode mode)
{
    if (mode == contentMode_)
        return;
    contentMode_ = mode;
    setNeedsDisplay();
}

Color View::tintColor() const
{
    for (const View* view = this; view; view = view->superview_) {
        if (view->tintColor_)
            return *view->tintColor_;
    }
    return kSystemBlue;
}

void View::setTintColor(std::optional<Color> color)
{
    if (color == tintColor_)
        return;
    tintColor_ = color;
    notifyTintColorDidChange();
}

void View::notifyTintColorDidChange()
{
    tintColorDidChange();
    setNeedsDisplay();
    for (auto& subview : subviews_) {
        if (!subview->tintColor_)
            subview->notifyTintColorDidChange();
    }
}

void View::setUserInteractionEnabled(bool enabled)
{
    userInteractionEnabled_ = enabled;
}

View* View::viewWithTag(int tag)
{
    if (tag_ == tag)
        return this;
    for (auto& subview : subviews_) {
        if (View* found = subview->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

// ---- Hierarchy ----

Window* View::window() const
{
    const View* root = this;
    while (root->superview_)
        root = root->superview_;
    return const_cast<View*>(root)->asWindow();
}

void View::addSubview(std::shared_ptr<View> view)
{
    insertAt(std::move(view), subviews_.size());
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index)
{
    insertAt(std::move(view), std::min(index, subviews_.size()));
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling)
{
    std::size_t index = indexOf(sibling);
    insertAt(std::move(view), index == subviews_.size() ? index : index + 1);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling)
{
    insertAt(std::move(view), indexOf(sibling));
}

std::size_t View::indexOf(const View* subview) const
{
    auto found = std::find_if(
        subviews_.begin(), subviews_.end(), [subview](const auto& candidate) { return candidate.get() == subview; });
    return std::size_t(found - subviews_.begin());
}

void View::insertAt(std::shared_ptr<View> view, std::size_t index)
{
    assert(view && view.get() != this && !isDescendantOfView(view.get()));
    if (!view || view.get() == this || isDescendantOfView(view.get()))
        return;

    // A move within the same superview only changes the order.
    if (view->superview_ == this) {
        std::size_t current = indexOf(view.get());
        subviews_.erase(subviews_.begin() + std::ptrdiff_t(current));
        if (index > current)
            --index;
        View& moved = *view;
        subviews_.insert(subviews_.begin() + std::ptrdiff_t(std::min(index, subviews_.size())), std::move(view));
        moved.setNeedsDisplayOfSubtree();
        return;
    }

    Window* oldWindow = view->window();
    Window* newWindow = window();
    view->willMoveToSuperview(this);
    if (oldWindow != newWindow)
        view->notifyWillMoveToWindow(newWindow);
    if (view->superview_) {
        View* oldSuperview = view->superview_;
        view->endKeyScope();
        oldSuperview->willRemoveSubview(*view);
        DamageTracker::viewWillLeave(*view);
        oldSuperview->subviews_.erase(
            oldSuperview->subviews_.begin() + std::ptrdiff_t(oldSuperview->indexOf(view.get())));
        oldSuperview->requestRedraw();
    }
    View& added = *view;
    subviews_.insert(subviews_.begin() + std::ptrdiff_t(std::min(index, subviews_.size())), std::move(view));
    added.superview_ = this;
    added.didMoveToSuperview();
    if (oldWindow != newWindow)
        added.notifyDidMoveToWindow();
    if (!added.tintColor_)
        added.notifyTintColorDidChange();
    didAddSubview(added);
    added.setNeedsLayout();
    // The added view is new on the screen; what this view draws itself stays as it was.
    requestRedraw();
    // It may lie over the focus (a panel laid over a card): the focus hears of it.
    if (newWindow)
        newWindow->keyboardFocus().viewDidArrive(added);
}

void View::removeFromSuperview()
{
    if (!superview_)
        return;
    auto self = sharedView(); // the superview holds the last reference, perhaps
    View* oldSuperview = superview_;
    Window* oldWindow = window();
    endKeyScope();
    if (oldWindow)
        oldWindow->keyboardFocus().viewWillLeave(*this);
    oldSuperview->willRemoveSubview(*this);
    willMoveToSuperview(nullptr);
    if (oldWindow)
        notifyWillMoveToWindow(nullptr);
    DamageTracker::viewWillLeave(*this);
    oldSuperview->subviews_.erase(oldSuperview->subviews_.begin() + std::ptrdiff_t(oldSuperview->indexOf(this)));
    superview_ = nullptr;
    oldSuperview->requestRedraw();
    didMoveToSuperview();
    if (oldWindow)
        notifyDidMoveToWindow();
}

void View::endKeyScope()
{
    if (!keyScope_)
        return;
    keyScope_ = false;
    if (Window* shownIn = window())
        shownIn->keyboardFocus().overlayWillGo(*this);
}

void View::removeAllSubviews()
{
    auto copy = subviews_;
    for (auto& subview : copy)
        subview->removeFromSuperview();
}

void View::bringSubviewToFront(const View* subview)
{
    std::size_t index = indexOf(subview);
    if (index == subviews_.size())
        return;
    auto moved = subviews_[index];
    subviews_.erase(subviews_.begin() + std::ptrdiff_t(index));
    subviews_.push_back(moved);
    moved->setNeedsDisplayOfSubtree();
}

void View::sendSubviewToBack(const View* subview)
{
    std::size_t index = indexOf(subview);
    if (index == subviews_.size())
        return;
    auto moved = subviews_[index];
    subviews_.erase(subviews_.begin() + std::ptrdiff_t(index));
    subviews_.insert(subviews_.begin(), moved);
    moved->setNeedsDisplayOfSubtree();
}

bool View::isDescendantOfView(const View* view) const
{
    for (const View* current = this; current; current = current->superview_) {
        if (current == view)
            return true;
    }
    return false;
}

namespace {

    // What a person calls `view` by itself: its label, else its id.
    std::string ownName(const View& view)
    {
        auto name = view.accessibilityLabel();
        return name.empty() ? view.accessibilityIdentifier() : name;
    }

} // namespace

std::string View::focusIdentity() const
{
    if (!focusIdentity_.empty())
        return focusIdentity_;
    // Inside a list's row: the row's object, and for a view within the row, its own name too.
    for (const View* at = this; at; at = at->superview_) {
        auto row = at->rowIdentity();
        if (row.empty())
            continue;
        return at == this ? row : row + " " + ownName(*this);
    }
    return {};
}

namespace {

    struct ShownText {
        Rect frame; // in the coordinates of the view whose texts are gathered
        std::string text;
    };

    // Adds the texts shown in `view`'s tree (see View::shownTexts) to `texts`.
    void gatherShownTexts(const View& view, const View& top, std::vector<ShownText>& texts)
    {
        if (view.isHidden() || view.alpha() < kInvisibleAlpha)
            return;
        if (&view != &top && view.acceptsFocus())
            return;
        if (auto text = view.shownText(); !text.empty())
            texts.push_back({ view.convertRect(view.bounds(), &top), std::move(text) });
        for (const auto& subview : view.subviews())
            gatherShownTexts(*subview, top, texts);
    }

} // namespace

std::string View::shownTexts() const
{
    std::vector<ShownText> texts;
    gatherShownTexts(*this, *this, texts);
    // Reading order: by lines from the top, a line being the texts whose middles lie within the
    // height of its first; along a line from the left.
    std::stable_sort(texts.begin(), texts.end(),
        [](const ShownText& a, const ShownText& b) { return a.frame.minY() < b.frame.minY(); });
    for (std::size_t line = 0; line < texts.size();) {
        std::size_t end = line + 1;
        while (end < texts.size() && texts[end].frame.midY() <= texts[line].frame.maxY())
            ++end;
        std::stable_sort(texts.begin() + std::ptrdiff_t(line), texts.begin() + std::ptrdiff_t(end),
            [](const ShownText& a, const ShownText& b) { return a.frame.minX() < b.frame.minX(); });
        line = end;
    }
    std::string joined;
    std::vector<std::string_view> said;
    for (const auto& shown : texts) {
        if (std::find(said.begin(), said.end(), shown.text) != said.end())
            continue;
        said.push_back(shown.text);
        joined += (joined.empty() ? "" : ", ") + shown.text;
    }
    return joined;
}

std::string View::focusName() const
{
    // What the view is called for itself: its label, else the words it shows, else its id.
    auto name = accessibilityLabel();
    if (name.empty())
        name = shownTexts();
    if (name.empty())
        name = accessibilityIdentifier();
    for (const View* at = superview_; at; at = at->superview_) {
        auto row = at->rowName();
        if (row.empty())
            continue;
        // A name that says its row already ("Rename, Home", a switch named as its row) is not
        // followed by the row again.
        if (name.empty())
            return row;
        if (name == row || name.ends_with(", " + row))
            return name;
        return name + ", " + row;
    }
    return name;
}

void View::notifyWillMoveToWindow(Window* newWindow)
{
    // A first responder that leaves its window stops being one.
    if (Window* oldWindow = window(); oldWindow && oldWindow->firstResponder() == this) {
        oldWindow->firstResponder_.reset();
        didResignFirstResponder();
    }
    willMoveToWindow(newWindow);
    for (auto& subview : subviews_)
        subview->notifyWillMoveToWindow(newWindow);
}

void View::notifyDidMoveToWindow()
{
    didMoveToWindow();
    for (auto& subview : subviews_)
        subview->notifyDidMoveToWindow();
}

// ---- Layout and drawing ----

void View::setNeedsLayout()
{
    needsLayout_ = true;
    View* root = this;
    for (View* above = superview_; above; above = above->superview_) {
        above->subviewNeedsLayout_ = true;
        root = above;
    }
    if (Window* owner = root->asWindow())
        owner->setNeedsRedraw();
}

void View::layoutIfNeeded()
{
    ++DrawCounts::current().viewsVisitedForLayout;
    if (needsLayout_) {
        needsLayout_ = false;
        layoutSubviews();
        setNeedsDisplay();
    }
    if (!subviewNeedsLayout_)
        return;
    // Cleared first: what the subviews' layout marks again (a view it rebuilds, one before them)
    // keeps the mark for the next pass.
    subviewNeedsLayout_ = false;
    // Layout of a subview may change the list (a view that rebuilds its content).
    auto children = subviews_;
    for (auto& subview : children) {
        if (subview->needsLayout_ || subview->subviewNeedsLayout_)
            subview->layoutIfNeeded();
    }
}

Size View::sizeThatFits(Size) const
{
    return bounds_.size;
}

void View::sizeToFit()
{
    Size size = sizeThatFits(bounds_.size);
    Rect current = frame();
    setFrame(Rect(current.origin, size));
}

EdgeInsets View::safeAreaInsets() const
{
    Window* owner = window();
    if (!owner)
        return {};
    EdgeInsets screenInsets = Screen::main().safeAreaInsets();
    Rect safe = owner->bounds().inset(screenInsets);
    Rect mine = convertRect(bounds_, nullptr);
    return { std::max(0.0, safe.minY() - mine.minY()), std::max(0.0, safe.minX() - mine.minX()),
        std::max(0.0, mine.maxY() - safe.maxY()), std::max(0.0, mine.maxX() - safe.maxX()) };
}

void View::setBarInsets(EdgeInsets insets)
{
    if (insets == barInsets_)
        return;
    barInsets_ = insets;
    setNeedsLayout();
}

EdgeInsets View::insetsCoveredByBars() const
{
    EdgeInsets covered;
    const Rect mine = convertRect(bounds_, nullptr);
    auto reach = [](double into, double length) { return std::clamp(into, 0.0, std::max(0.0, length)); };
    for (const View* view = this; view; view = view->superview_) {
        const EdgeInsets bars = view->barInsets_;
        if (bars == EdgeInsets())
            continue;
        const Rect area = view->convertRect(view->bounds_, nullptr);
        if (bars.top > 0)
            covered.top = std::max(covered.top, reach(area.minY() + bars.top - mine.minY(), mine.height()));
        if (bars.bottom > 0)
            covered.bottom = std::max(covered.bottom, reach(mine.maxY() - (area.maxY() - bars.bottom), mine.height()));
        if (bars.left > 0)
            covered.left = std::max(covered.left, reach(area.minX() + bars.left - mine.minX(), mine.width()));
        if (bars.right > 0)
            covered.right = std::max(covered.right, reach(mine.maxX() - (area.maxX() - bars.right), mine.width()));
    }
    return covered;
}

void View::setNeedsDisplay()
{
    needsDisplay_ = true;
    requestRedraw();
}

void View::requestRedraw()
{
    noteSubtreeChanged();
    // Nothing inside a hidden view is drawn, so its changes need no new picture.
    const View* root = this;
    for (; root->superview_; root = root->superview_) {
        if (root->hidden_)
            return;
    }
    if (auto* owner = const_cast<View*>(root)->asWindow(); owner && !owner->hidden_)
        owner->setNeedsRedraw();
}

void View::noteSubtreeChanged()
{
    // Up to the window every time: the walk clears a mark only where it looks, so a view marked
    // says nothing about those above it.
    for (View* view = this; view; view = view->superview_)
        view->subtreeChanged_ = true;
}

void View::setNeedsDisplayOfSubtree()
{
    subtreeNeedsDisplay_ = true;
    setNeedsDisplay();
}

bool View::isShownOnScreen() const
{
    const View* root = this;
    for (; root; root = root->superview_) {
        if (root->hidden_ || root->alpha_ < kInvisibleAlpha)
            return false;
        if (!root->superview_)
            break;
    }
    const auto* owner = root->asWindow();
    if (!owner)
        return false;
    return convertRect(bounds_, nullptr).intersects(owner->bounds());
}

void View::draw(gfx::Context&, const Rect&) { }

// ---- Coordinates ----

AffineTransform View::transformToSuperview() const
{
    return AffineTransform::makeTranslation(-bounds_.x() - bounds_.width() / 2, -bounds_.y() - bounds_.height() / 2)
        .concat(transform_)
        .concat(AffineTransform::makeTranslation(center_.x, center_.y));
}

AffineTransform View::transformToAncestor(const View* ancestor) const
{
    AffineTransform result;
    for (const View* view = this; view != ancestor && view->superview_; view = view->superview_)
        result = result.concat(view->transformToSuperview());
    return result;
}

namespace {

    // Maps a view's bounds coordinates to the screen: through every superview, and through the
    // window's own frame when the tree hangs in a window.
    AffineTransform toScreen(const View& view, AffineTransform toRoot)
    {
        const View* root = &view;
        while (root->superview())
            root = root->superview();
        if (root->asWindow())
            toRoot = toRoot.concat(AffineTransform::makeTranslation(
                root->frame().x() - root->bounds().x(), root->frame().y() - root->bounds().y()));
        return toRoot;
    }

} // namespace

Point View::convertPoint(Point point, const View* toView) const
{
    if (toView == this)
        return point;
    if (!toView)
        return transformToAncestor(nullptr).apply(point);
    Point onScreen = toScreen(*this, transformToAncestor(nullptr)).apply(point);
    auto back = toScreen(*toView, toView->transformToAncestor(nullptr)).inverted();
    return back ? back->apply(onScreen) : onScreen;
}

Point View::convertPointFromView(Point point, const View* fromView) const
{
    if (fromView)
        return fromView->convertPoint(point, this);
    auto back = transformToAncestor(nullptr).inverted();
    return back ? back->apply(point) : point;
}

namespace {

    template <typename Convert> Rect convertCorners(const Rect& rect, Convert&& convert)
    {
        Point corners[]
            = { rect.origin, { rect.maxX(), rect.minY() }, { rect.minX(), rect.maxY() }, { rect.maxX(), rect.maxY() } };
        double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        for (Point corner : corners) {
            Point p = convert(corner);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        return Rect(minX, minY, maxX - minX, maxY - minY);
    }

} // namespace

Rect View::convertRect(const Rect& rect, const View* toView) const
{
    return convertCorners(rect, [&](Point p) { return convertPoint(p, toView); });
}

Rect View::convertRectFromView(const Rect& rect, const View* fromView) const
{
    return convertCorners(rect, [&](Point p) { return convertPointFromView(p, fromView); });
}

// ---- Hit-testing ----

View* View::hitTest(Point point)
{
    if (!isShownForInput() || !acceptsTouches() || animationBlocksInteraction_)
        return nullptr;
    if (!pointInside(point))
        return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        auto toSubview = (*it)->transformToSuperview().inverted();
        if (!toSubview)
            continue;
        if (View* hit = (*it)->hitTest(toSubview->apply(point)))
            return hit;
    }
    return this;
}

bool View::pointInside(Point point) const
{
    return bounds_.contains(point);
}

// ---- Gestures ----

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer)
{
    if (!recognizer)
        return;
    if (View* previous = recognizer->view())
        previous->removeGestureRecognizer(recognizer.get());
    recognizer->attach(this);
    recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer)
{
    auto found = std::find_if(recognizers_.begin(), recognizers_.end(),
        [recognizer](const auto& candidate) { return candidate.get() == recognizer; });
    if (found == recognizers_.end())
        return;
    (*found)->attach(nullptr);
    recognizers_.erase(found);
}

bool View::gestureRecognizerShouldBegin(GestureRecognizer&)
{
    return true;
}

// ---- Responder ----

bool View::keyDown(const KeyEvent& event)
{
    auto keep = shared_from_this(); // the key may close what holds this view
    return handleOwnKey(event) || Responder::keyDown(event);
}

Responder* View::nextKeyResponder() const
{
    if (!keyScope_)
        return nextResponder();
    return owningController();
}

Rect View::focusRingRect() const
{
    return convertRect(bounds(), nullptr);
}

bool View::endEditing(bool force)
{
    Window* owner = window();
    if (!owner)
        return true;
    auto* first = owner->firstResponderView();
    if (!first || !first->isDescendantOfView(this))
        return true;
    if (force) {
        owner->firstResponder_.reset();
        first->didResignFirstResponder();
        return true;
    }
    return first->resignFirstResponder();
}

Responder* View::nextResponder() const
{
    if (auto controller = owningController_.lock())
        return controller.get();
    return superview_;
}

bool View::isAnimatingOnlyPlacement() const
{
    constexpr unsigned kInside = unsigned(AnimatedProperty::Bounds) | unsigned(AnimatedProperty::BackgroundColor);
    return animatedProperties_ != 0 && (animatedProperties_ & kInside) == 0;
}

View::Presentation View::presentation() const
{
    Presentation shown { center_, bounds_, transform_, alpha_, backgroundColor_ };
    if (animatedProperties_ == 0)
        return shown;
    if (animatedProperties_ & unsigned(AnimatedProperty::Center))
        shown.center = presentation_.center;
    if (animatedProperties_ & unsigned(AnimatedProperty::Bounds))
        shown.bounds = presentation_.bounds;
    if (animatedProperties_ & unsigned(AnimatedProperty::Transform))
        shown.transform = presentation_.transform;
    if (animatedProperties_ & unsigned(AnimatedProperty::Alpha))
        shown.alpha = presentation_.alpha;
    if (animatedProperties_ & unsigned(AnimatedProperty::BackgroundColor))
        shown.backgroundColor = presentation_.backgroundColor;
    return shown;
}

} // namespace ui
