#include "platform/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/ui/Chrome.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Control.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

    constexpr double kFocusRingCornerRadius = 4;
    // The ring's colour where the theme sets none: a dark blue that reads at 3:1 on white and on
    // the light greys of the platform's own controls.
    constexpr Color kDefaultFocusRingColor = Color::fromRGBA8(0, 90, 200);

    struct TypingStop {
        std::weak_ptr<View> stop;
        std::weak_ptr<Responder> takesKeys;
    };

    struct FocusState {
        std::weak_ptr<View> focused;
        bool ringShown = false;
        std::vector<TypingStop> typingStops;
        std::optional<Color> ringColor;
    };

    // Never destroyed: views may outlive static destruction order.
    FocusState& focusState()
    {
        static FocusState* instance = new FocusState;
        return *instance;
    }

    template <typename Entry, typename Get> void dropExpired(std::vector<Entry>& entries, Get get)
    {
        std::erase_if(entries, [&](const Entry& entry) { return get(entry).expired(); });
    }

    bool isExcluded(const View& view)
    {
        return dynamic_cast<const OutsideFocusChain*>(&view) != nullptr;
    }

    Responder* typingStopTarget(const View& view)
    {
        for (const auto& entry : focusState().typingStops) {
            if (entry.stop.lock().get() == &view)
                return entry.takesKeys.lock().get();
        }
        return nullptr;
    }

    bool isList(const View& view)
    {
        return dynamic_cast<const TableView*>(&view) || dynamic_cast<const CollectionView*>(&view);
    }

    bool isTextInput(const View& view)
    {
        if (auto* field = dynamic_cast<const TextField*>(&view))
            return field->isEnabled();
        if (auto* text = dynamic_cast<const TextView*>(&view))
            return text->isEditable();
        return false;
    }

    // Whether `view` is a stop by its kind (shown, enabled and uncovered are checked apart).
    bool isStopKind(const View& view)
    {
        if (isTextInput(view) || isList(view) || dynamic_cast<const PickerView*>(&view))
            return true;
        if (auto* control = dynamic_cast<const Control*>(&view))
            return control->isEnabled();
        return typingStopTarget(view) != nullptr;
    }

    // Whether a click at the centre of `view` would reach it: nothing in front covers it.
    bool isUncovered(Window& window, View& view)
    {
        Rect frame = view.convertRect(view.bounds(), nullptr).intersection(window.bounds());
        if (frame.isEmpty())
            return false;
        Point centre { frame.midX(), frame.midY() };
        View* hit = window.hitTest(centre);
        return hit && (hit == &view || hit->isDescendantOfView(&view));
    }

    // A control that only wraps another (a bar item around its custom button) leaves the stop to
    // the control inside.
    bool wrapsAControl(const View& view)
    {
        if (!dynamic_cast<const Control*>(&view))
            return false;
        const auto& subviews = view.subviews();
        return std::any_of(subviews.begin(), subviews.end(), [](const auto& subview) {
            auto* inner = dynamic_cast<const Control*>(subview.get());
            return inner && !subview->isHidden() && inner->isEnabled();
        });
    }

    void collect(Window& window, View& view, std::vector<View*>& stops)
    {
        if (view.isHidden() || view.alpha() < 0.01 || !view.isUserInteractionEnabled() || isExcluded(view))
            return;
        if (isStopKind(view) && !wrapsAControl(view) && isUncovered(window, view)) {
            stops.push_back(&view);
            // A list is one stop; a control (a date picker's wheels, a search bar's parts of a
            // button) is one too, but a plain container is walked into.
            if (isList(view) || dynamic_cast<Control*>(&view) || dynamic_cast<PickerView*>(&view))
                return;
        }
        for (const auto& subview : view.subviews())
            collect(window, *subview, stops);
    }

    // Reading order: lines from the top, left to right within a line. A stop starts a new line
    // when its top lies below the middle of the line's first stop.
    void sortInReadingOrder(std::vector<View*>& stops)
    {
        std::vector<std::pair<View*, Rect>> framed;
        for (View* stop : stops)
            framed.emplace_back(stop, stop->convertRect(stop->bounds(), nullptr));
        std::stable_sort(framed.begin(), framed.end(), [](auto& a, auto& b) { return a.second.y() < b.second.y(); });
        stops.clear();
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i <= framed.size(); ++i) {
            bool newLine = i == framed.size() || framed[i].second.y() >= framed[lineStart].second.midY();
            if (!newLine)
                continue;
            std::stable_sort(framed.begin() + std::ptrdiff_t(lineStart), framed.begin() + std::ptrdiff_t(i),
                [](auto& a, auto& b) { return a.second.x() < b.second.x(); });
            for (std::size_t j = lineStart; j < i; ++j)
                stops.push_back(framed[j].first);
            lineStart = i;
        }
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

    void redrawRing(View* view)
    {
        if (view && view->window())
            view->window()->setNeedsDisplay();
    }

} // namespace

std::vector<View*> KeyboardFocus::chain(Window& window)
{
    auto& state = focusState();
    dropExpired(state.typingStops, [](const auto& entry) { return entry.stop; });
    window.layoutIfNeeded();
    std::vector<View*> stops;
    collect(window, window, stops);
    sortInReadingOrder(stops);
    return stops;
}

View* KeyboardFocus::focusedView()
{
    auto focused = focusState().focused.lock();
    Window* key = Screen::main().keyWindow();
    if (!focused || !key || focused->window() != key)
        return nullptr;
    auto stops = chain(*key);
    return std::find(stops.begin(), stops.end(), focused.get()) != stops.end() ? focused.get() : nullptr;
}

bool KeyboardFocus::focus(View& view, Cause cause)
{
    Window* window = view.window();
    if (!window)
        return false;
    auto stops = chain(*window);
    View* stop = stopHolding(&view, stops);
    if (!stop)
        return false;
    auto& state = focusState();
    auto previous = state.focused.lock();
    auto keep = stop->sharedView();
    if (isTextInput(*stop)) {
        if (!stop->isFirstResponder() && !stop->becomeFirstResponder())
            return false;
    } else if (Responder* takesKeys = typingStopTarget(*stop)) {
        if (!takesKeys->isFirstResponder() && !takesKeys->becomeFirstResponder())
            return false;
    } else if (auto* current = dynamic_cast<View*>(window->firstResponder()); current && isTextInput(*current)) {
        // The keys leave the text input for the control; a field that refuses keeps the focus.
        if (!current->resignFirstResponder())
            return false;
    }
    state.focused = keep;
    state.ringShown = cause == Cause::Keyboard;
    if (cause == Cause::Keyboard) {
        auto name = stop->accessibilityLabel();
        base::trace("Focus: " + (name.empty() ? stop->accessibilityIdentifier() : name));
    }
    redrawRing(previous.get());
    redrawRing(stop);
    return true;
}

bool KeyboardFocus::moveFocus(bool backwards)
{
    Window* window = Screen::main().keyWindow();
    if (!window)
        return false;
    auto stops = chain(*window);
    if (stops.empty())
        return false;
    // Where the keys are now: the focused stop, else the stop holding the first responder.
    auto focused = focusState().focused.lock();
    View* current = stopHolding(focused.get(), stops);
    if (!current)
        current = stopHolding(dynamic_cast<View*>(window->firstResponder()), stops);
    std::ptrdiff_t count = std::ptrdiff_t(stops.size());
    std::ptrdiff_t index;
    if (!current) {
        index = backwards ? count - 1 : 0;
    } else {
        auto at = std::find(stops.begin(), stops.end(), current) - stops.begin();
        index = ((at + (backwards ? -1 : 1)) % count + count) % count;
    }
    // A stop that will not take the focus (a field whose delegate refuses) is passed over.
    for (std::ptrdiff_t tried = 0; tried < count; ++tried) {
        if (focus(*stops[std::size_t(index)], Cause::Keyboard))
            return true;
        index = ((index + (backwards ? -1 : 1)) % count + count) % count;
    }
    return false;
}

bool KeyboardFocus::isRingShown()
{
    return focusState().ringShown && focusedView();
}

Rect KeyboardFocus::ringRect(View& view)
{
    if (auto* table = dynamic_cast<TableView*>(&view)) {
        if (auto row = table->indexPathForSelectedRow()) {
            if (auto cell = table->cellForRowAtIndexPath(*row))
                return cell->convertRect(cell->bounds(), nullptr).insetBy(2, 2);
        }
    }
    if (auto* collection = dynamic_cast<CollectionView*>(&view)) {
        auto items = collection->indexPathsForSelectedItems();
        if (!items.empty()) {
            if (auto cell = collection->cellForItemAtIndexPath(items.front()))
                return cell->convertRect(cell->bounds(), nullptr);
        }
    }
    Rect frame = view.convertRect(view.bounds(), nullptr);
    // A view as large as its window (a list filling the screen) shows its ring inside its edges.
    if (Window* window = view.window(); window && frame.width() >= window->bounds().width() - 4)
        return frame.insetBy(2, 2);
    return frame;
}

void KeyboardFocus::addTypingStop(View& stop, Responder& takesKeys)
{
    focusState().typingStops.push_back({ stop.sharedView(), takesKeys.weak_from_this() });
}

void KeyboardFocus::pointerPressed(Point screenPoint)
{
    Window* window = Screen::main().windowAtPoint(screenPoint);
    if (!window)
        return;
    Rect frame = window->frame();
    Point point { screenPoint.x - frame.x() + window->bounds().x(), screenPoint.y - frame.y() + window->bounds().y() };
    View* hit = window->hitTest(point);
    if (!hit)
        return;
    auto stops = chain(*window);
    auto& state = focusState();
    View* stop = stopHolding(hit, stops);
    bool wasShown = state.ringShown;
    state.ringShown = false;
    if (wasShown)
        redrawRing(state.focused.lock().get());
    if (!stop) {
        state.focused.reset();
        return;
    }
    // Text inputs take the keyboard on the touch itself; the focus only follows.
    state.focused = stop->sharedView();
}

void KeyboardFocus::drawRing(Window& window, gfx::Context& context)
{
    auto& state = focusState();
    if (!state.ringShown || Screen::main().keyWindow() != &window)
        return;
    auto focused = state.focused.lock();
    if (!focused || focused->window() != &window || !focused->isShownOnScreen() || !isUncovered(window, *focused))
        return;
    chrome::drawFocusRing(context, ringRect(*focused), kFocusRingCornerRadius, ringColor(), 1);
}

void KeyboardFocus::setRingColor(std::optional<Color> color)
{
    focusState().ringColor = color;
}

Color KeyboardFocus::ringColor()
{
    return focusState().ringColor.value_or(kDefaultFocusRingColor);
}

void KeyboardFocus::reset()
{
    focusState() = FocusState {};
}

} // namespace ui
