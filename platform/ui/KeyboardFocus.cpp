#include "platform/ui/KeyboardFocus.h"

#include <algorithm>

#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Chrome.h"
#include "platform/ui/DamageTracker.h"
#include "platform/ui/DrawCounts.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/Keypad.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

    constexpr double kFocusRingCornerRadius = 4;
    // How far the ring's stroke reaches outside its rectangle (chrome::drawKeyFocusRing), with a
    // point to spare for anti-aliasing.
    constexpr double kRingReach = chrome::kKeyFocusRingOutset + 1;
    // The ring's colour where the theme sets none: a dark blue that reads at 3:1 on white and on
    // the light greys of the platform's own controls.
    constexpr Color kDefaultFocusRingColor = Color::fromRGBA8(0, 90, 200);

    std::optional<Color>& themeRingColor()
    {
        static base::NoDestructor<std::optional<Color>> color;
        return *color;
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

    // Tells where the ring went, by the name a person would say for the stop.
    void traceFocus(const View& stop)
    {
        base::trace("Focus: " + KeyboardFocus::ringName(stop));
    }

    // Whether `view` and every view around it may take keys.
    bool isShownInTree(const View& view)
    {
        for (const View* at = &view; at; at = at->superview()) {
            if (!at->isShownForInput())
                return false;
        }
        return true;
    }

    // What a person calls `view` by itself: its label, else its id.
    std::string ownName(const View& view)
    {
        auto name = view.accessibilityLabel();
        return name.empty() ? view.accessibilityIdentifier() : name;
    }

    // The first stop in `view`'s tree (depth first, in order, among views that take keys) for
    // which `matches` holds.
    template <typename Matches> View* findStop(View& view, const Matches& matches)
    {
        if (!view.isShownForInput())
            return nullptr;
        if (view.acceptsFocus() && matches(view))
            return &view;
        if (!view.focusChainEntersSubviews())
            return nullptr;
        for (const auto& subview : view.subviews()) {
            if (View* found = findStop(*subview, matches))
                return found;
        }
        return nullptr;
    }

    // Whether `view` is part of `screen`: in its tree, or in a bar button or title its controller
    // shows in the navigation bar above it (which lies outside its tree).
    bool isPartOfScreen(const View& view, View& screen)
    {
        if (view.isDescendantOfView(&screen))
            return true;
        auto* controller = dynamic_cast<ViewController*>(screen.owningController());
        if (!controller)
            return false;
        auto& item = controller->navigationItem();
        auto inItem
            = [&view](const std::shared_ptr<View>& shown) { return shown && view.isDescendantOfView(shown.get()); };
        return inItem(item.titleView())
            || std::any_of(item.leftBarButtonItems().begin(), item.leftBarButtonItems().end(), inItem)
            || std::any_of(item.rightBarButtonItems().begin(), item.rightBarButtonItems().end(), inItem);
    }

    // Brings `view` into sight, as the ring goes round it: the list row it lies in into its list's
    // view (its cell placed there), or for a list the row its keys stand on, then its ring into the
    // scroll views around it, clear of their bars. A row of pages keeps to its pages.
    void bringIntoSight(View& view)
    {
        if (int keyRow = view.keyRowIndex(); keyRow >= 0)
            (void)view.scrollRowIntoView(keyRow);
        View* row = &view;
        while (row && row->rowIndex() < 0)
            row = row->superview();
        View* list = row ? row->superview() : nullptr;
        while (list && list->entryCount() < 0)
            list = list->superview();
        if (list)
            (void)list->scrollRowIntoView(row->rowIndex());
        for (View* above = view.superview(); above; above = above->superview()) {
            auto* scroll = dynamic_cast<ScrollView*>(above);
            if (!scroll)
                continue;
            // The nearest scroll view brings the ring into its own view and then into the ones
            // around it.
            if (!scroll->isPagingEnabled())
                scroll->scrollRectToVisible(scroll->convertRectFromView(view.focusRingRect(), nullptr), false);
            return;
        }
    }

    // The stop of `scope`'s focus chain that holds `view` (the view itself or its nearest ancestor
    // in the chain), found from `view` upwards without collecting the chain: a view is in the chain
    // when it is a stop that a click at its centre reaches, every view from the scope down to it
    // is shown for input, and every one above it lets the chain enter its subviews.
    View* stopInChainHolding(Window& window, View& scope, View& view)
    {
        if (!view.isDescendantOfView(&scope))
            return nullptr;
        std::vector<View*> down; // from the scope down to `view`
        for (View* at = &view; at; at = at->superview()) {
            down.push_back(at);
            if (at == &scope)
                break;
        }
        std::reverse(down.begin(), down.end());
        // How deep the chain reaches along that line.
        std::size_t reached = 0;
        while (reached < down.size() && down[reached]->isShownForInput()) {
            ++reached;
            if (!down[reached - 1]->focusChainEntersSubviews())
                break;
        }
        for (std::size_t i = reached; i-- > 0;) {
            if (down[i]->acceptsFocus() && window.keyboardFocus().canBeShown(*down[i]))
                return down[i];
        }
        return nullptr;
    }

    Rect screenRect(Window& window, const Rect& rect)
    {
        Rect frame = window.frame();
        return rect.offsetBy(frame.x() - window.bounds().x(), frame.y() - window.bounds().y());
    }

} // namespace

KeyboardFocus::Held KeyboardFocus::traced_;

KeyboardFocus::KeyboardFocus(Window& window)
    : window_(window)
{
}

// ---- The record, read ----

View& KeyboardFocus::scope() const
{
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it) {
        auto overlay = it->place.lock();
        if (overlay && overlay->isKeyScope() && overlay->window() == &window_ && overlay->isShownForInput())
            return *overlay;
    }
    return window_;
}

bool KeyboardFocus::isInPopup() const
{
    return &scope() != &window_;
}

bool KeyboardFocus::isStop(const View& view) const
{
    return view.acceptsFocus();
}

bool KeyboardFocus::isInScope(const View& view) const
{
    return view.window() == &window_ && view.isDescendantOfView(&scope()) && isShownInTree(view);
}

View* KeyboardFocus::recordedView() const
{
    auto view = record_.focused.view.lock();
    return view && isInScope(*view) && standsFor(*view, record_.focused) ? view.get() : nullptr;
}

bool KeyboardFocus::canBeShown(View& view) const
{
    return view.window() == &window_ && isShownInTree(view) && isUncovered(window_, view);
}

View* KeyboardFocus::focusedView() const
{
    // A view reused for another thing no longer holds the focus.
    return recordedView();
}

bool KeyboardFocus::isRingShown() const
{
    return record_.ringShown && focusedView();
}

// ---- The chain ----

void KeyboardFocus::collect(View& view, std::vector<std::pair<Rect, std::vector<View*>>>& units) const
{
    if (!view.isShownForInput())
        return;
    if (isStop(view) && canBeShown(view))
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

std::vector<View*> KeyboardFocus::chainAsLaidOut() const
{
    ++DrawCounts::current().focusChainsCollected;
    std::vector<std::pair<Rect, std::vector<View*>>> units;
    collect(scope(), units);
    return inReadingOrder(std::move(units));
}

std::vector<View*> KeyboardFocus::chain() const
{
    window_.layoutIfNeeded();
    return chainAsLaidOut();
}

// ---- The record, changed ----

KeyboardFocus::Held KeyboardFocus::hold(View& view)
{
    Held held { view.sharedView(), view.focusIdentity(), {}, {}, -1, {} };
    // Its place: the row it lies in, and the list of that row.
    for (View* at = &view; at; at = at->superview()) {
        int row = at->rowIndex();
        if (row < 0)
            continue;
        held.rowIdentity = at->rowIdentity();
        held.row = row;
        held.name = at == &view ? std::string() : ownName(view);
        for (View* list = at->superview(); list; list = list->superview()) {
            if (list->entryCount() >= 0) {
                held.list = list->sharedView();
                break;
            }
        }
        return held;
    }
    if (view.entryCount() >= 0)
        held.list = view.sharedView();
    return held;
}

bool KeyboardFocus::standsFor(const View& view, const Held& held)
{
    if (view.focusIdentity() == held.identity)
        return true;
    // A control whose name changes with its value (a row's "Period, This Month") still stands for
    // the same thing while it lies in the same object's row, when it takes its identity from there.
    if (held.rowIdentity.empty() || !held.identity.starts_with(held.rowIdentity))
        return false;
    for (const View* at = &view; at; at = at->superview()) {
        if (at->rowIndex() >= 0)
            return at->rowIdentity() == held.rowIdentity;
    }
    return false;
}

void KeyboardFocus::write(Record record, Moment moment)
{
    (void)moment;
    record_ = std::move(record);
    // The ring is never out of sight: what it goes round comes into view before a frame shows it
    // (a row scrolled off, a stop under a bar).
    if (View* ringed = record_.ringShown ? recordedView() : nullptr) {
        ringed->keysDidArrive();
        bringIntoSight(*ringed);
    }
    updateRing();
    // Where the ring went is told once, when it shows round another thing than it last did.
    View* ringed = record_.ringShown ? recordedView() : nullptr;
    if (!ringed) {
        // A record kept for a scope in front (a popup going) is told once that scope has gone.
        if (!record_.ringShown || record_.focused.view.expired())
            traced_ = {};
        return;
    }
    if (traced_.view.lock().get() == ringed && traced_.identity == record_.focused.identity)
        return;
    traced_ = record_.focused;
    traceFocus(*ringed);
}

bool KeyboardFocus::take(View& stop, Cause cause, Editing editing)
{
    auto keep = stop.sharedView();
    if (stop.isTextInput() && editing == Editing::Leave) {
        // Only the record: a text input the focus comes back to does not start to edit.
    } else if (stop.isTextInput()) {
        taking_ = true;
        bool took = stop.isFirstResponder() || stop.becomeFirstResponder();
        taking_ = false;
        if (!took)
            return false;
    } else if (auto* current = window_.firstResponderView(); current && current->isTextInput()) {
        // The keys leave the text input for the control; a field that refuses keeps the focus.
        if (!current->resignFirstResponder())
            return false;
    }
    request_.reset();
    write({ hold(stop), cause == Cause::Keyboard }, cause == Cause::Keyboard ? Moment::Key : Moment::Click);
    return true;
}

void KeyboardFocus::textInputTookKeys(View& input)
{
    if (taking_ || !input.isTextInput() || !isInScope(input))
        return;
    // The stop the chain holds it by: the nearest stop around it that no control hides as its own
    // part (a field's editor inside the field).
    View* stop = nullptr;
    for (View* at = &input; at; at = at->superview()) {
        if (at != &input && !at->focusChainEntersSubviews())
            stop = nullptr;
        if (!stop && isStop(*at))
            stop = at;
    }
    if (!stop || stop == recordedView())
        return;
    write({ hold(*stop), record_.ringShown }, Moment::TextInput);
}

bool KeyboardFocus::focus(View& view, Cause cause)
{
    if (view.window() != &window_)
        return false;
    auto stops = chain();
    View* stop = stopHolding(&view, stops);
    return stop && take(*stop, cause);
}

bool KeyboardFocus::handOver(View& from, View& to, const std::function<void()>& change)
{
    // Read before `change`: hiding `from` would move the focus on by the rule for a view that hides.
    auto* focused = focusedView();
    const bool inFrom = focused && (focused == &from || focused->isDescendantOfView(&from));
    const bool ringShown = inFrom && isRingShown();
    if (change)
        change();
    if (!inFrom)
        return false;
    return focus(to, ringShown ? Cause::Keyboard : Cause::Pointer);
}

bool KeyboardFocus::moveFocus(bool backwards)
{
    settle(Must::Settle);
    auto stops = chain();
    if (stops.empty())
        return false;
    // Where the keys are now: the focused stop, else the stop holding the first responder.
    View* current = focusedView();
    if (!current)
        current = stopHolding(window_.firstResponderView(), stops);
    // From a list whose keys stand on a row, Tab goes to that row's controls, the row brought back
    // into view where the list was scrolled away from it.
    if (current && !backwards && current->keyRowIndex() >= 0) {
        bringIntoSight(*current);
        stops = chain();
    }
    if (current && !backwards) {
        if (View* row = current->keyRowView()) {
            auto inRow = std::find_if(stops.begin(), stops.end(),
                [&](View* stop) { return stop != current && stop->isDescendantOfView(row); });
            if (inRow != stops.end() && take(**inRow, Cause::Keyboard))
                return true;
        }
    }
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

void KeyboardFocus::keyWillArrive()
{
    settle(Must::Settle);
    updateRing();
}

void KeyboardFocus::pointerPressed(Point point)
{
    View* hit = window_.hitTest(point);
    if (!hit)
        return;
    // Only the stop that holds what was hit: a click collects no chain (a walk of the whole scope
    // with a hit test for each stop), as the focus it moves to is on the line up from the hit.
    window_.layoutIfNeeded();
    View* stop = stopInChainHolding(window_, scope(), *hit);
    request_.reset();
    // Text inputs take the keyboard on the touch itself; the focus only follows.
    write({ stop ? hold(*stop) : Held {}, false }, Moment::Click);
}

void KeyboardFocus::listReloaded(View& list)
{
    auto view = record_.focused.view.lock();
    bool inList = record_.focused.list.lock().get() == &list || (view && view->isDescendantOfView(&list));
    if (!request_ && inList && (!view || recordedView() != view.get()))
        request_
            = Request { Request::Rule::Return, false, scope().sharedView(), record_.focused, record_.ringShown, {} };
    if (!request_)
        return;
    // The rows were read again (a question's answer, a save): the same object's row is found
    // wherever it now lies, whatever the reload did to the scrolling.
    if (request_->rule == Request::Rule::Return && inList)
        request_->scrollsRowIn = true;
    // An overlay to enter is laid out first, which is not done from inside a reload: after it.
    if (request_->rule == Request::Rule::Enter && !request_->chosenOnly)
        settleSoon(Must::Wait);
    else
        settle(Must::Wait);
}

void KeyboardFocus::viewWillLeave(View& view)
{
    auto focused = record_.focused.view.lock();
    if (request_ || !focused || focused->window() != &window_ || !focused->isDescendantOfView(&view))
        return;
    // The stop before it as the chain stands now: where the focus goes when nothing stands in.
    // A button that Enter or Escape stands for leaves the keys to its scope's roles instead (a
    // keypad's default key that turns into another while the keys type).
    const bool hasRole = focused->hasKeyRole(KeyRole::Default) || focused->hasKeyRole(KeyRole::Cancel);
    auto stops = hasRole ? std::vector<View*> {} : chainAsLaidOut();
    View* before = nullptr;
    auto at = std::find(stops.begin(), stops.end(), focused.get());
    if (at != stops.end()) {
        for (auto it = std::make_reverse_iterator(at); it != stops.rend() && !before; ++it) {
            if (!(*it)->isDescendantOfView(&view))
                before = *it;
        }
        for (auto it = at; it != stops.end() && !before; ++it) {
            if (!(*it)->isDescendantOfView(&view))
                before = *it;
        }
    }
    request_ = Request { Request::Rule::Return, false, scope().sharedView(), record_.focused, record_.ringShown,
        before ? before->sharedView() : std::weak_ptr<View> {} };
    request_->toFirstStop = false;
    request_->scrollsRowIn = false;
    // A panel laid over the focus goes: the focus goes back to what it covered.
    std::erase_if(covers_, [](const Saved& cover) { return cover.place.expired(); });
    for (auto it = covers_.rbegin(); it != covers_.rend(); ++it) {
        auto cover = it->place.lock();
        if (!focused->isDescendantOfView(cover.get()) || !cover->isDescendantOfView(&view))
            continue;
        request_->target = it->focused;
        request_->toFirstStop = true;
        covers_.erase(std::next(it).base());
        break;
    }
    // Settled when the change is over: a list that rebuilds its rows settles it sooner.
    settleSoon(Must::Settle);
}

void KeyboardFocus::viewDidArrive(View& view)
{
    // As with a screen shown: the keys' focus is carried over, a click's is left to the pointer.
    // A screen's own view is entered by the screen's rule (screenDidReturn).
    auto focused = record_.focused.view.lock();
    if (!record_.ringShown || !focused || focused->window() != &window_ || focused->isDescendantOfView(&view)
        || view.owningController())
        return;
    arrived_.push_back(view.sharedView());
    if (arrived_.size() > 1)
        return; // a look is due already
    // Once the change is over and what came in is in place (its opening animation ended).
    std::weak_ptr<View> window = window_.sharedView();
    auto look = [window] {
        if (auto shown = window.lock())
            shown->asWindow()->keyboardFocus().arrivalsSettled();
    };
    base::Dispatch::main().async([look] {
        if (!HeldInput::holdIfNeeded(HeldInput::Kind::Settle, look))
            look();
    });
}

void KeyboardFocus::arrivalsSettled()
{
    auto arrived = std::move(arrived_);
    arrived_.clear();
    // A screen or overlay still to be entered or returned to decides.
    if (request_)
        return;
    window_.layoutIfNeeded();
    View* focused = recordedView();
    if (!record_.ringShown || !focused || canBeShown(*focused))
        return;
    // A text input that has the keys keeps them.
    if (auto* typing = window_.firstResponderView();
        typing && (typing == focused || typing->isDescendantOfView(focused)))
        return;
    // What lies over it now, of the views that came in.
    Rect frame = focused->convertRect(focused->bounds(), nullptr).intersection(window_.bounds());
    View* hit = frame.isEmpty() ? nullptr : window_.hitTest({ frame.midX(), frame.midY() });
    View* cover = nullptr;
    for (const auto& each : arrived) {
        auto view = each.lock();
        if (view && hit && view->window() == &window_ && (hit == view.get() || hit->isDescendantOfView(view.get())))
            cover = view.get();
    }
    if (!cover)
        return;
    View* stop = firstStopIn(*cover, chain());
    if (!stop)
        return; // a cover with no stops: the ring shows again once it has gone
    Saved covered { cover->sharedView(), record_.focused, record_.ringShown };
    if (take(*stop, Cause::Keyboard, Editing::Leave))
        covers_.push_back(std::move(covered));
}

// ---- Overlays and screens ----

void KeyboardFocus::overlayWillAppear(View& overlay)
{
    settle(Must::Settle);
    std::erase_if(overlays_, [&overlay](const Saved& entry) {
        auto shown = entry.place.lock();
        return !shown || shown.get() == &overlay;
    });
    View* focused = focusedView();
    overlays_.push_back({ overlay.sharedView(), focused ? hold(*focused) : Held {}, focused && record_.ringShown });
}

void KeyboardFocus::overlayDidAppear(View& overlay)
{
    write({ {}, record_.ringShown }, Moment::OverlayShown);
    request_ = Request { Request::Rule::Enter, false, overlay.sharedView(), {}, true, {} };
    settleAfterAnimations();
}

void KeyboardFocus::overlayWillGo(View& overlay)
{
    auto it = std::find_if(overlays_.begin(), overlays_.end(),
        [&overlay](const auto& entry) { return entry.place.lock().get() == &overlay; });
    if (it == overlays_.end())
        return;
    auto back = *it;
    overlays_.erase(it);
    if (request_ && request_->place.lock().get() == &overlay)
        request_.reset();
    auto focused = back.focused.view.lock();
    bool inWindow = focused && focused->window() == &window_;
    if (focused && focused->isDescendantOfView(&overlay))
        return;
    if (!inWindow && back.focused.identity.empty() && back.focused.list.expired()) {
        // Nothing had the focus before it.
        if (auto now = record_.focused.view.lock(); now && now->isDescendantOfView(&overlay))
            write({ {}, record_.ringShown }, Moment::OverlayGone);
        return;
    }
    // The focus is kept by the scope it lies in: an overlay below this one, else the window. A
    // focused view that left while the overlay showed (its row made anew for the value chosen)
    // lay in the overlay now in front, where what stands for it is found.
    View* place = &window_;
    if (!inWindow && !overlays_.empty()) {
        if (auto below = overlays_.back().place.lock(); below && below->window() == &window_)
            place = below.get();
    }
    for (View* at = inWindow ? focused.get() : nullptr; at; at = at->superview()) {
        if (at->isKeyScope() && at != &overlay) {
            place = at;
            break;
        }
    }
    write({ back.focused, back.ringShown }, Moment::OverlayGone);
    request_ = Request { Request::Rule::Return, false, place->sharedView(), back.focused, back.ringShown, {} };
    // A text input that had the keys takes them again; the record is already its.
    if (inWindow && focused->isTextInput() && !focused->isFirstResponder()) {
        taking_ = true;
        (void)focused->becomeFirstResponder();
        taking_ = false;
    }
    // The same thing still shown takes the focus now; else once the overlay has gone.
    settle(Must::Wait);
    if (request_)
        settleSoon(Must::Settle);
    window_.setNeedsRedraw();
}

void KeyboardFocus::screenWillGo(View& screen)
{
    std::erase_if(screens_, [&screen](const Saved& entry) {
        auto place = entry.place.lock();
        return !place || place.get() == &screen;
    });
    View* focused = screen.window() == &window_ ? focusedView() : nullptr;
    // A bar button of the screen has just left the bar for the next screen's: the record still
    // holds it, and it is what the screen returns to.
    auto held = record_.focused.view.lock();
    if (!focused && held && screen.window() == &window_ && !held->window() && isPartOfScreen(*held, screen))
        focused = held.get();
    if (!focused || !isPartOfScreen(*focused, screen))
        return;
    screens_.push_back({ screen.sharedView(), hold(*focused), record_.ringShown });
}

void KeyboardFocus::screenDidReturn(View& screen)
{
    auto it = std::find_if(screens_.begin(), screens_.end(),
        [&screen](const Saved& entry) { return entry.place.lock().get() == &screen; });
    std::optional<Saved> back;
    if (it != screens_.end()) {
        back = *it;
        screens_.erase(it);
    }
    if (screen.window() != &window_ || !screen.isDescendantOfView(&scope()))
        return;
    if (!back) {
        enterScreen(screen);
        return;
    }
    // The screen's return is where the focus goes back: not where the screen that went left it.
    if (request_ && request_->rule == Request::Rule::Return)
        request_.reset();
    // A click moved the focus somewhere in sight: it stays there. A ring the keys moved out of the
    // screen that went (onto the tab bar, say) goes back to what opened that screen, as Back says.
    if (View* focused = focusedView(); focused && canBeShown(*focused) && !record_.ringShown)
        return;
    request_ = Request { Request::Rule::Return, true, screen.sharedView(), back->focused,
        back->ringShown || record_.ringShown, {} };
    settle(Must::Settle);
}

void KeyboardFocus::keysCameBack()
{
    if (View* focused = focusedView(); focused && canBeShown(*focused)) {
        (void)focus(*focused, Cause::Keyboard);
        return;
    }
    request_ = Request { Request::Rule::Enter, false, scope().sharedView(), {}, true, {} };
    settleAfterAnimations();
}

void KeyboardFocus::enterScreen(View& screen)
{
    // A screen the pointer brought leaves the focus to the pointer.
    if (!record_.ringShown)
        return;
    if (request_) {
        auto place = request_->place.lock();
        // A screen back in sight returns to what it saved, and a popup shown is entered first.
        if (request_->saved || (request_->rule == Request::Rule::Enter && place && place->isKeyScope()))
            return;
    }
    // The focus lies in the screen already (what a screen inside it returned to, a text input it
    // gave the keys).
    if (View* focused = focusedView(); focused && focused->isDescendantOfView(&screen))
        return;
    request_ = Request { Request::Rule::Enter, false, screen.sharedView(), {}, true, {} };
    settleAfterAnimations();
}

// ---- Settling the request ----

void KeyboardFocus::settleSoon(Must must)
{
    std::weak_ptr<View> window = window_.sharedView();
    base::Dispatch::main().async([window, must] {
        if (auto shown = window.lock())
            shown->asWindow()->keyboardFocus().settle(must);
    });
}

void KeyboardFocus::settleAfterAnimations()
{
    // Once the caller has started the opening animation: the animations that hold input then are
    // the ones it waits for, and it settles as the input held meanwhile is delivered, before it.
    std::weak_ptr<View> window = window_.sharedView();
    auto enter = [window] {
        auto shown = window.lock();
        if (!shown)
            return;
        auto& focus = shown->asWindow()->keyboardFocus();
        if (focus.request_ && focus.request_->rule == Request::Rule::Enter)
            focus.settle(Must::Enter);
    };
    base::Dispatch::main().async([enter] {
        if (!HeldInput::holdIfNeeded(HeldInput::Kind::Settle, enter))
            enter();
    });
}

void KeyboardFocus::settle(Must must)
{
    if (!request_)
        return;
    Request request = *request_;
    auto place = request.place.lock();
    if (!place || (place.get() != &window_ && place->window() != &window_)) {
        request_.reset();
        return;
    }
    bool done = request.rule == Request::Rule::Enter ? settleEnter(request, *place, must)
                                                     : settleReturn(request, *place, must);
    if (done || must == Must::Settle)
        request_.reset();
}

View* KeyboardFocus::entryOf(View& place, const std::vector<View*>& stops, Entry& entry) const
{
    auto inPlace = [&](View* view) { return view && (view == &place || view->isDescendantOfView(&place)); };
    // A text input or a keypad that has the keys keeps them: the ring goes round the stop that
    // holds it, and none shows round a keypad that is no stop.
    entry = Entry::Typing;
    // An input that is no stop (a hidden field that takes a code's digits) keeps them too, with no
    // ring: entering a stop would take its keys away.
    if (auto* typing = window_.firstResponderView(); typing && inPlace(typing))
        return stopHolding(typing, stops);
    // The screen's own choice.
    entry = Entry::Own;
    View* own = place.initiallyFocusedView();
    if (!own) {
        if (auto* controller = place.owningController())
            own = controller->initiallyFocusedView();
    }
    if (View* stop = inPlace(own) ? stopHolding(own, stops) : nullptr)
        return stop;
    // A choice that holds stops of its own (a date picker's wheels): the first of them.
    if (inPlace(own)) {
        for (View* stop : stops) {
            if (stop->isDescendantOfView(own))
                return stop;
        }
    }
    entry = Entry::Other;
    // Its chosen entry.
    if (View* chosen = selectChosenIn(place)) {
        entry = Entry::Chosen;
        return stopHolding(chosen, stops);
    }
    // Its default button, else its first list (an account to pick for an empty field: the arrows
    // step where the ring shows), else its first stop.
    if (View* stop = defaultStopIn(place, stops))
        return stop;
    if (View* stop = firstListIn(place, stops))
        return stop;
    // Its first stop, but never a key of an on-screen keypad: the keyboard types those already.
    for (View* stop : stops) {
        bool inPlace = stop == &place || stop->isDescendantOfView(&place);
        bool keypadKey = false;
        for (View* at = stop->superview(); at && !keypadKey; at = at->superview())
            keypadKey = dynamic_cast<Keypad*>(at) != nullptr;
        if (inPlace && !keypadKey)
            return stop;
    }
    return nullptr;
}

bool KeyboardFocus::settleEnter(const Request& request, View& place, Must must)
{
    // Another overlay lies over it: entered when that one has gone.
    if (!place.isDescendantOfView(&scope()))
        return false;
    if (request.chosenOnly) {
        // The focus is in; a choice that shows later (the list loads its rows) still takes it.
        if (View* entry = selectChosenIn(place)) {
            auto stops = chain();
            View* stop = stopHolding(entry, stops);
            return stop && take(*stop, Cause::Keyboard);
        }
        return must == Must::Settle;
    }
    // Laid out first: a list brings its chosen row into view within the size it shows at.
    auto stops = chain();
    Entry entry = Entry::Other;
    View* stop = entryOf(place, stops, entry);
    if (!stop)
        return entry == Entry::Typing;
    if (entry == Entry::Typing) {
        // What has the keys keeps them; the record says so, with the ring.
        write({ hold(*stop), true }, Moment::Entered);
        return true;
    }
    if (!take(*stop, Cause::Keyboard))
        return false;
    if (entry == Entry::Chosen || entry == Entry::Own)
        return true;
    Request later = request;
    later.chosenOnly = true;
    request_ = later;
    return false;
}

bool KeyboardFocus::settleReturn(const Request& request, View& place, Must must)
{
    // Another overlay lies over the place: settled when that one has gone.
    if (!place.isDescendantOfView(&scope()))
        return false;
    View* found = standIn(request.target, place);
    if (!found && request.scrollsRowIn)
        found = sameRowScrolledIn(request.target, place);
    if (!found)
        found = rowInPlace(request.target);
    if (auto before = request.before.lock(); !found && before && isInScope(*before))
        found = before.get();
    if (!found && must != Must::Wait && request.toFirstStop)
        found = firstStopIn(place, chain());
    if (!found)
        return false;
    // A text input of the place that has the keys keeps them.
    if (auto* editing = window_.firstResponderView();
        editing && editing->isTextInput() && isInScope(*editing) && editing->isDescendantOfView(&place)) {
        if (found != editing && !editing->isDescendantOfView(found))
            return true;
    }
    if (found == recordedView()) {
        // The same view: the record holds; the ring shows again as it did.
        write({ record_.focused, request.ringShown }, Moment::Returned);
        return true;
    }
    return take(*found, request.ringShown ? Cause::Keyboard : Cause::Pointer, Editing::Leave);
}

View* KeyboardFocus::standIn(const Held& held, View& place)
{
    auto view = held.view.lock();
    if (view && view->window() && isPartOfScreen(*view, place) && isShownInTree(*view) && standsFor(*view, held))
        return view.get();
    if (held.identity.empty())
        return nullptr;
    // The view was rebuilt or reused for another thing: the stop that now stands for it.
    auto list = held.list.lock();
    View& within = list && list->isDescendantOfView(&place) ? *list : place;
    return findStop(within, [&held](View& stop) { return stop.focusIdentity() == held.identity; });
}

View* KeyboardFocus::sameRowScrolledIn(const Held& held, View& place)
{
    auto list = held.list.lock();
    if (!list || held.rowIdentity.empty() || !list->window() || !isShownInTree(*list) || !isPartOfScreen(*list, place))
        return nullptr;
    // The row is still there, scrolled out of sight (or its cell not placed yet): it comes into
    // view, and the focus goes to its control of the same name.
    int index = list->rowIndexStandingFor(held.rowIdentity);
    if (index < 0 || !list->scrollRowIntoView(index))
        return nullptr;
    View* cell = list->rowView(index);
    if (!cell)
        return nullptr;
    if (held.name.empty())
        return cell->acceptsFocus() ? cell : nullptr;
    return findStop(*cell, [&held](View& stop) { return ownName(stop) == held.name; });
}

View* KeyboardFocus::rowInPlace(const Held& held)
{
    auto list = held.list.lock();
    if (!list || held.row < 0 || !list->window() || !isShownInTree(*list))
        return nullptr;
    // The row that took its place, else the one before.
    int count = list->entryCount();
    for (int row = std::min(held.row, count - 1); row >= 0 && row >= held.row - 1; --row) {
        View* cell = list->rowView(row);
        if (!cell)
            continue;
        if (held.name.empty() && cell->acceptsFocus())
            return cell;
        if (View* same = findStop(*cell, [&held](View& stop) { return ownName(stop) == held.name; }))
            return same;
    }
    return list->acceptsFocus() ? list.get() : nullptr;
}

// ---- The ring ----

std::optional<Rect> KeyboardFocus::currentRing() const
{
    if (!record_.ringShown || !window_.isKeyWindow())
        return std::nullopt;
    // A view that cannot be shown (covered by a panel laid over it, say) shows no ring: an empty
    // box where nothing is to be seen.
    View* focused = focusedView();
    if (!focused || !canBeShown(*focused))
        return std::nullopt;
    Rect ring = ringRect(*focused);
    if (ring.width() <= 0 || ring.height() <= 0)
        return std::nullopt; // nothing of it in sight
    return ring;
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

    // How far the ring's stroke reaches outside its rectangle.
    constexpr double kRingStroke = chrome::kKeyFocusRingOutset;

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

void KeyboardFocus::updateRing()
{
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

std::string KeyboardFocus::ringName(const View& stop)
{
    std::string name = stop.focusName();
    View* row = stop.keyRowView();
    if (!row)
        return name;
    std::string rowName = row->rowName().empty() ? row->focusName() : row->rowName();
    // A row that shows no words at all is told as its list: its place is no name a person says.
    if (rowName.empty())
        return name;
    return name.empty() ? rowName : name + " › " + rowName;
}

std::optional<Rect> KeyboardFocus::ringArea() const
{
    if (!drawnRing_)
        return std::nullopt;
    return screenRect(window_, drawnRing_->insetBy(-kRingReach, -kRingReach));
}

void KeyboardFocus::drawRing(gfx::Context& context)
{
    if (!drawnRing_)
        return;
    chrome::drawKeyFocusRing(context, *drawnRing_, kFocusRingCornerRadius, ringColor());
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
