#include "platform/ui/KeyboardFocus.h"

#include <algorithm>

#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"
#include "platform/ui/Chrome.h"
#include "platform/ui/DamageTracker.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

    constexpr double kFocusRingCornerRadius = 4;
    // How far the ring's stroke reaches outside its rectangle (chrome::drawFocusRing), with a
    // point to spare for anti-aliasing.
    constexpr double kRingReach = 3;
    // The ring's colour where the theme sets none: a dark blue that reads at 3:1 on white and on
    // the light greys of the platform's own controls.
    constexpr Color kDefaultFocusRingColor = Color::fromRGBA8(0, 90, 200);

    std::optional<Color>& themeRingColor()
    {
        static base::NoDestructor<std::optional<Color>> color;
        return *color;
    }

    // The front-most key scope in `view`'s tree: later subviews lie over earlier ones, and a
    // view's subviews over the view.
    View* frontScope(View& view)
    {
        if (!view.isShownForInput())
            return nullptr;
        const auto& subviews = view.subviews();
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
            if (View* scope = frontScope(**it))
                return scope;
        }
        return view.isKeyScope() ? &view : nullptr;
    }

    // The nearest scroll view around `view` in whose strip of bars (a tab bar, a floating button
    // the screen declares as one) the centre of `view` lies: one that scrolls it clear. Else nothing.
    ScrollView* scrollsClearOfBars(View& view)
    {
        for (View* above = view.superview(); above; above = above->superview()) {
            auto* scroll = dynamic_cast<ScrollView*>(above);
            if (!scroll)
                continue;
            Rect frame = view.convertRect(view.bounds(), scroll);
            Point centre { frame.midX(), frame.midY() };
            return scroll->bounds().contains(centre) && !scroll->unobscuredBounds().contains(centre) ? scroll : nullptr;
        }
        return nullptr;
    }

    // Whether a click at the centre of `view` would reach it: nothing in front covers it, or what
    // covers it is a bar over a list that scrolls it clear when it gets the focus.
    bool isUncovered(Window& window, View& view)
    {
        Rect frame = view.convertRect(view.bounds(), nullptr).intersection(window.bounds());
        if (frame.isEmpty())
            return false;
        Point centre { frame.midX(), frame.midY() };
        View* hit = window.hitTest(centre);
        return (hit && (hit == &view || hit->isDescendantOfView(&view))) || scrollsClearOfBars(view);
    }

    // Whether `a` and `b` lie on one line: the middle of each lies within the other's height, so
    // that a tall list beside a row of buttons is a line of its own.
    bool onOneLine(const Rect& a, const Rect& b)
    {
        return a.y() <= b.midY() && b.midY() <= a.maxY() && b.y() <= a.midY() && a.midY() <= b.maxY();
    }

    // Reading order of `units` (a stop, or a focus group's stops, each with its frame): lines from
    // the top, left to right within a line. A unit starts a new line when it is not on one line
    // with the line's first unit.
    std::vector<View*> inReadingOrder(std::vector<std::pair<Rect, std::vector<View*>>> units)
    {
        std::stable_sort(units.begin(), units.end(), [](auto& a, auto& b) { return a.first.y() < b.first.y(); });
        std::vector<View*> stops;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i <= units.size(); ++i) {
            bool newLine = i == units.size() || !onOneLine(units[lineStart].first, units[i].first);
            if (!newLine)
                continue;
            std::stable_sort(units.begin() + std::ptrdiff_t(lineStart), units.begin() + std::ptrdiff_t(i),
                [](auto& a, auto& b) { return a.first.x() < b.first.x(); });
            for (std::size_t j = lineStart; j < i; ++j)
                stops.insert(stops.end(), units[j].second.begin(), units[j].second.end());
            lineStart = i;
        }
        return stops;
    }

    // The stop that holds `view`: the view itself or its nearest ancestor in the chain.
    View* stopHolding(View* view, const std::vector<View*>& stops)
    {
        for (; view; view = view->superview()) {
            if (std::find(stops.begin(), stops.end(), view) != stops.end())
                return view;
        }
        return nullptr;
    }

    // The first view of `view`'s tree, depth first and in order, that selects a chosen entry.
    View* selectChosenIn(View& view)
    {
        if (view.isHidden())
            return nullptr;
        if (view.selectChosenEntry())
            return &view;
        for (const auto& subview : view.subviews()) {
            if (View* found = selectChosenIn(*subview))
                return found;
        }
        return nullptr;
    }

    // The first stop of `stops` that lies in `view`'s tree.
    View* firstStopIn(View& view, const std::vector<View*>& stops)
    {
        for (View* stop : stops) {
            if (stop == &view || stop->isDescendantOfView(&view))
                return stop;
        }
        return nullptr;
    }

    // The stop of `stops` in `overlay`'s tree that Enter stands for (KeyRole::Default).
    View* defaultStopIn(View& overlay, const std::vector<View*>& stops)
    {
        for (View* stop : stops) {
            if (stop->hasKeyRole(KeyRole::Default) && stop->isDescendantOfView(&overlay))
                return stop;
        }
        return nullptr;
    }

    // The first list or picker of `overlay` in the focus chain that holds entries.
    View* firstListIn(View& overlay, const std::vector<View*>& stops)
    {
        for (View* stop : stops) {
            if (stop->entryCount() > 0 && stop->isDescendantOfView(&overlay))
                return stop;
        }
        return nullptr;
    }

    // Tells where the ring went, by the stop's name (its id when it has none).
    void traceFocus(const View& stop)
    {
        auto name = stop.accessibilityLabel();
        base::trace("Focus: " + (name.empty() ? stop.accessibilityIdentifier() : name));
    }

    Rect screenRect(Window& window, const Rect& rect)
    {
        Rect frame = window.frame();
        return rect.offsetBy(frame.x() - window.bounds().x(), frame.y() - window.bounds().y());
    }

} // namespace

KeyboardFocus::KeyboardFocus(Window& window)
    : window_(window)
{
}

View& KeyboardFocus::scope() const
{
    View* scope = frontScope(window_);
    return scope ? *scope : window_;
}

bool KeyboardFocus::isInPopup() const
{
    return &scope() != &window_;
}

bool KeyboardFocus::isStop(const View& view) const
{
    return view.acceptsFocus();
}

void KeyboardFocus::collect(View& view, std::vector<std::pair<Rect, std::vector<View*>>>& units) const
{
    if (!view.isShownForInput())
        return;
    if (isStop(view) && isUncovered(window_, view))
        units.push_back({ view.convertRect(view.bounds(), nullptr), { &view } });
    if (!view.focusChainEntersSubviews())
        return;
    for (const auto& subview : view.subviews()) {
        if (!subview->isFocusGroup()) {
            collect(*subview, units);
            continue;
        }
        // A group's stops are ordered among themselves and go into the chain as one unit.
        std::vector<std::pair<Rect, std::vector<View*>>> inner;
        collect(*subview, inner);
        auto stops = inReadingOrder(std::move(inner));
        if (!stops.empty())
            units.push_back({ subview->convertRect(subview->bounds(), nullptr), std::move(stops) });
    }
}

std::vector<View*> KeyboardFocus::chain() const
{
    window_.layoutIfNeeded();
    std::vector<std::pair<Rect, std::vector<View*>>> units;
    collect(scope(), units);
    return inReadingOrder(std::move(units));
}

KeyboardFocus::Held KeyboardFocus::hold(View& view)
{
    return { view.sharedView(), view.focusIdentity() };
}

View* KeyboardFocus::find(const Held& held, const std::vector<View*>& stops)
{
    auto view = held.view.lock();
    bool inChain = view && std::find(stops.begin(), stops.end(), view.get()) != stops.end();
    if (held.identity.empty())
        return inChain ? view.get() : nullptr;
    if (inChain && view->focusIdentity() == held.identity)
        return view.get();
    // The view was rebuilt or reused for another thing: the stop that now stands for it.
    auto it = std::find_if(
        stops.begin(), stops.end(), [&held](View* stop) { return stop->focusIdentity() == held.identity; });
    return it != stops.end() ? *it : nullptr;
}

KeyboardFocus::ScopeFocus* KeyboardFocus::findEntry(const View& scope) const
{
    std::erase_if(scopes_, [](const ScopeFocus& entry) { return entry.scope.expired(); });
    for (auto& entry : scopes_) {
        if (entry.scope.lock().get() == &scope)
            return &entry;
    }
    return nullptr;
}

KeyboardFocus::ScopeFocus& KeyboardFocus::entryFor(View& scope)
{
    if (auto* found = findEntry(scope))
        return *found;
    scopes_.push_back({ scope.sharedView(), {} });
    return scopes_.back();
}

View* KeyboardFocus::focusedView() const
{
    auto stops = chain();
    // A text input that took the keyboard otherwise (a click, Ctrl+F) has the focus: the ring
    // follows the keys.
    if (auto* editing = window_.firstResponderView(); editing && editing->isTextInput()) {
        if (View* stop = stopHolding(editing, stops))
            return stop;
    }
    ScopeFocus* entry = findEntry(scope());
    if (!entry)
        return nullptr;
    View* found = find(entry->focused, stops);
    // The view that stands for the focused thing now holds the focus.
    if (found && found != entry->focused.view.lock().get())
        entry->focused.view = found->sharedView();
    return found;
}

bool KeyboardFocus::focus(View& view, Cause cause)
{
    if (view.window() != &window_)
        return false;
    auto stops = chain();
    View* stop = stopHolding(&view, stops);
    if (!stop)
        return false;
    auto keep = stop->sharedView();
    if (stop->isTextInput()) {
        if (!stop->isFirstResponder() && !stop->becomeFirstResponder())
            return false;
    } else if (auto* current = window_.firstResponderView(); current && current->isTextInput()) {
        // The keys leave the text input for the control; a field that refuses keeps the focus.
        if (!current->resignFirstResponder())
            return false;
    }
    entryFor(scope()).focused = hold(*stop);
    ringShown_ = cause == Cause::Keyboard;
    if (cause == Cause::Keyboard) {
        // A stop under a bar comes out from under it, as the list can scroll.
        if (auto* scroll = scrollsClearOfBars(*stop))
            scroll->scrollRectToVisible(stop->convertRect(stop->bounds(), scroll), false);
        traceFocus(*stop);
    }
    updateRing();
    return true;
}

bool KeyboardFocus::moveFocus(bool backwards)
{
    pendingOverlay_.reset();
    pendingEntry_.reset();
    pendingList_.reset();
    auto stops = chain();
    if (stops.empty())
        return false;
    // Where the keys are now: the focused stop, else the stop holding the first responder.
    View* current = focusedView();
    if (!current)
        current = stopHolding(window_.firstResponderView(), stops);
    std::ptrdiff_t count = std::ptrdiff_t(stops.size());
    std::ptrdiff_t index;
    if (!current) {
        index = backwards ? count - 1 : 0;
    } else {
        auto at = std::find(stops.begin(), stops.end(), current) - stops.begin();
        index = ((at + (backwards ? -1 : 1)) % count + count) % count;
    }
    // A stop that will not take the focus (a field whose delegate refuses) is passed over, and so
    // is one that the move itself takes away (a search's Cancel, hidden when its field lets the keys go).
    for (std::ptrdiff_t tried = 0; tried < count; ++tried) {
        View* stop = stops[std::size_t(index)];
        if (focus(*stop, Cause::Keyboard) && focusedView() == stop)
            return true;
        index = ((index + (backwards ? -1 : 1)) % count + count) % count;
    }
    return false;
}

bool KeyboardFocus::isRingShown() const
{
    return ringShown_ && focusedView();
}

namespace {

    // `ring` cut back from an edge that `cover` lies over along the ring's whole side, leaving room
    // for the stroke; a cover over part of a side only leaves the ring as it is.
    Rect cutClearOf(Rect ring, const Rect& cover)
    {
        if (!ring.intersects(cover))
            return ring;
        double minX = ring.minX(), minY = ring.minY(), maxX = ring.maxX(), maxY = ring.maxY();
        bool acrossWidth = cover.minX() <= minX && cover.maxX() >= maxX;
        bool acrossHeight = cover.minY() <= minY && cover.maxY() >= maxY;
        if (acrossWidth && cover.minY() > minY && cover.maxY() >= maxY)
            maxY = cover.minY() - kRingReach;
        else if (acrossWidth && cover.maxY() < maxY && cover.minY() <= minY)
            minY = cover.maxY() + kRingReach;
        else if (acrossHeight && cover.minX() > minX && cover.maxX() >= maxX)
            maxX = cover.minX() - kRingReach;
        else if (acrossHeight && cover.maxX() < maxX && cover.minX() <= minX)
            minX = cover.maxX() + kRingReach;
        return Rect(minX, minY, std::max(0.0, maxX - minX), std::max(0.0, maxY - minY));
    }

    // How far the ring's stroke reaches outside its rectangle (chrome::drawFocusRing).
    constexpr double kRingStroke = 2;

} // namespace

Rect KeyboardFocus::ringRect(View& view) const
{
    Rect frame = view.focusRingRect();
    // A view as large as its window (a list filling the screen) shows its ring inside its edges.
    if (frame.width() >= window_.bounds().width() - 4)
        frame = frame.insetBy(2, 2);
    // The ring stays where the view is seen: inside every ancestor that clips (a list's row inside
    // the list, a list inside its sheet), and clear of what lies over the view (a tab bar, a
    // sheet), as far as those cover a whole side of it.
    for (View* at = &view; at && at != &window_; at = at->superview()) {
        View* holder = at->superview();
        if (!holder)
            break;
        if (holder->clipsToBounds() && holder != &window_) {
            Rect seen = holder->convertRect(holder->bounds(), nullptr).insetBy(kRingReach, kRingReach);
            if (!frame.intersects(seen))
                return Rect(frame.origin, { 0, 0 });
            frame = frame.intersection(seen);
        }
        const auto& siblings = holder->subviews();
        auto it = std::find_if(siblings.begin(), siblings.end(), [at](const auto& each) { return each.get() == at; });
        for (++it; it < siblings.end(); ++it) {
            const View& over = **it;
            if (over.isHidden() || over.alpha() < kInvisibleAlpha)
                continue;
            frame = cutClearOf(frame, over.convertRect(over.bounds(), nullptr));
        }
    }
    // Nor past the window's own edges: a stop at an edge (a bar's last button) is ringed inside it,
    // the stroke included.
    Rect inside = window_.bounds().insetBy(kRingStroke, kRingStroke);
    if (!frame.intersects(inside))
        return Rect(frame.origin, { 0, 0 });
    return frame.intersection(inside);
}

void KeyboardFocus::pointerPressed(Point point)
{
    View* hit = window_.hitTest(point);
    if (!hit)
        return;
    auto stops = chain();
    View* stop = stopHolding(hit, stops);
    pendingOverlay_.reset();
    pendingEntry_.reset();
    pendingList_.reset();
    ringShown_ = false;
    // Text inputs take the keyboard on the touch itself; the focus only follows.
    entryFor(scope()).focused = stop ? hold(*stop) : Held {};
    updateRing();
}

void KeyboardFocus::overlayWillAppear(View& overlay)
{
    std::erase_if(returns_, [](const OverlayReturn& entry) { return entry.overlay.expired(); });
    settleReturn();
    View* focused = focusedView();
    returns_.push_back({ overlay.sharedView(), focused ? hold(*focused) : Held {}, focused && ringShown_ });
}

void KeyboardFocus::overlayDidAppear(View& overlay)
{
    pendingOverlay_ = overlay.sharedView();
    pendingEntry_.reset();
    enterPending();
    if (!pendingOverlay_.lock())
        return;
    // No list or picker shows a choice yet: the ring starts on the default button, unless a text
    // input of the overlay has the keys. A choice that shows later still takes the focus.
    if (auto* editing = window_.firstResponderView(); editing && editing->isDescendantOfView(&overlay))
        return;
    const auto stops = chain();
    if (View* button = defaultStopIn(overlay, stops)) {
        focus(*button, Cause::Keyboard);
        return;
    }
    // A list that shows no choice and no default button beside it (an account to pick for an
    // empty field): the ring goes on the list, so the arrows step where the ring shows; on one
    // still fading in, once it is in sight.
    if (View* list = firstListIn(overlay, stops))
        focus(*list, Cause::Keyboard);
    else
        pendingList_ = overlay.sharedView();
}

void KeyboardFocus::enterPending()
{
    if (auto overlay = pendingOverlay_.lock()) {
        if (overlay->window() != &window_) {
            pendingOverlay_.reset();
            return;
        }
        // Laid out first: a list brings its chosen row into view within the size it shows at.
        window_.layoutIfNeeded();
        if (View* chosen = selectChosenIn(*overlay)) {
            pendingOverlay_.reset();
            pendingEntry_ = chosen->sharedView();
        }
    }
    if (auto overlay = pendingList_.lock()) {
        View* focused = focusedView();
        if (overlay->window() != &window_ || pendingOverlay_.expired()
            || (focused && focused->isDescendantOfView(overlay.get()))) {
            pendingList_.reset(); // gone, a choice came, or the focus is in it already
        } else if (View* list = firstListIn(*overlay, chain())) {
            pendingList_.reset(); // cleared first: focusing updates the ring, which comes back here
            focus(*list, Cause::Keyboard);
        }
    }
    auto entry = pendingEntry_.lock();
    if (!entry)
        return;
    if (entry->window() != &window_) {
        pendingEntry_.reset();
        return;
    }
    // Cleared first: focusing updates the ring, which comes back here.
    pendingEntry_.reset();
    if (!focus(*entry, Cause::Keyboard))
        pendingEntry_ = entry;
}

void KeyboardFocus::overlayWillGo(View& overlay)
{
    auto it = std::find_if(returns_.begin(), returns_.end(),
        [&overlay](const auto& entry) { return entry.overlay.lock().get() == &overlay; });
    if (it == returns_.end())
        return;
    auto back = *it;
    returns_.erase(it);
    if (auto pending = pendingEntry_.lock(); pending && pending->isDescendantOfView(&overlay))
        pendingEntry_.reset();
    if (pendingOverlay_.lock().get() == &overlay)
        pendingOverlay_.reset();
    if (pendingList_.lock().get() == &overlay)
        pendingList_.reset();
    auto focused = back.focused.view.lock();
    bool inWindow = focused && focused->window() == &window_;
    // Nothing had the focus, or only something of the overlay itself.
    if ((!inWindow && back.focused.identity.empty()) || (focused && focused->isDescendantOfView(&overlay)))
        return;
    // The focus is kept by the scope it lies in: an overlay below this one, else the window.
    View* scope = &window_;
    for (View* at = inWindow ? focused.get() : nullptr; at; at = at->superview()) {
        if (at->isKeyScope() && at != &overlay) {
            scope = at;
            break;
        }
    }
    entryFor(*scope).focused = back.focused;
    ringShown_ = back.ringShown;
    // Whether that thing is still there is known once the overlay has gone: at the next key or
    // frame, or the next turn of the run loop, whichever comes first.
    pendingReturn_ = Return { scope->sharedView(), back.focused, back.ringShown };
    std::weak_ptr<View> window = window_.sharedView();
    base::Dispatch::main().async([window] {
        if (auto shown = window.lock())
            shown->asWindow()->keyboardFocus().settleReturn();
    });
    // A text input that had the keys takes them again.
    if (inWindow && focused->isTextInput() && !focused->isFirstResponder())
        (void)focused->becomeFirstResponder();
    window_.setNeedsRedraw();
}

void KeyboardFocus::settleReturn()
{
    if (!pendingReturn_)
        return;
    auto scope = pendingReturn_->place.lock();
    if (!scope || (scope.get() != &window_ && scope->window() != &window_)) {
        pendingReturn_.reset();
        return;
    }
    // Another overlay lies over the scope: settled when that one has gone.
    if (&this->scope() != scope.get())
        return;
    bool ringShown = pendingReturn_->ringShown;
    pendingReturn_.reset();
    if (View* back = focusedView()) {
        if (ringShown)
            traceFocus(*back);
        return;
    }
    // What had the focus is gone: the scope's first stop takes it.
    auto stops = chain();
    if (!stops.empty())
        focus(*stops.front(), ringShown ? Cause::Keyboard : Cause::Pointer);
}

void KeyboardFocus::screenWillGo(View& screen)
{
    std::erase_if(screens_, [&screen](const Return& entry) {
        auto place = entry.place.lock();
        return !place || place.get() == &screen;
    });
    View* focused = screen.window() == &window_ ? focusedView() : nullptr;
    if (!focused || !focused->isDescendantOfView(&screen))
        return;
    screens_.push_back({ screen.sharedView(), hold(*focused), ringShown_ });
}

void KeyboardFocus::screenDidReturn(View& screen)
{
    auto it = std::find_if(screens_.begin(), screens_.end(),
        [&screen](const Return& entry) { return entry.place.lock().get() == &screen; });
    if (it == screens_.end())
        return;
    Return back = *it;
    screens_.erase(it);
    if (screen.window() != &window_ || !screen.isDescendantOfView(&scope()))
        return;
    settleReturn();
    // The focus lies somewhere in sight (what opened the screen was never left, or a click moved it).
    if (focusedView())
        return;
    auto stops = chain();
    View* found = find(back.focused, stops);
    if (!found)
        found = firstStopIn(screen, stops);
    if (found)
        focus(*found, back.ringShown || ringShown_ ? Cause::Keyboard : Cause::Pointer);
}

std::optional<Rect> KeyboardFocus::currentRing() const
{
    if (!ringShown_ || !window_.isKeyWindow())
        return std::nullopt;
    View* focused = focusedView();
    if (!focused || !focused->isShownOnScreen())
        return std::nullopt;
    Rect ring = ringRect(*focused);
    if (ring.width() <= 0 || ring.height() <= 0)
        return std::nullopt; // nothing of it in sight
    return ring;
}

void KeyboardFocus::enterListInSight()
{
    if (!pendingList_.expired())
        updateRing();
}

void KeyboardFocus::updateRing()
{
    settleReturn();
    enterPending();
    auto ring = currentRing();
    if (ring == drawnRing_)
        return;
    // Only where the ring was and where it is: the views under it draw again there.
    for (const auto& area : { drawnRing_, ring }) {
        if (area)
            DamageTracker::add(screenRect(window_, area->insetBy(-kRingReach, -kRingReach)));
    }
    drawnRing_ = ring;
    window_.setNeedsRedraw();
}

void KeyboardFocus::drawRing(gfx::Context& context)
{
    updateRing();
    if (!drawnRing_)
        return;
    chrome::drawFocusRing(context, *drawnRing_, kFocusRingCornerRadius, ringColor(), 1);
}

void KeyboardFocus::setRingColor(std::optional<Color> color)
{
    themeRingColor() = color;
}

Color KeyboardFocus::ringColor()
{
    return themeRingColor().value_or(kDefaultFocusRingColor);
}

} // namespace ui
