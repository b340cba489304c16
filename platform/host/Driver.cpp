#include "platform/host/Driver.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Paths.h"
#include "platform/gfx/Context.h"
#include "platform/host/InputRouter.h"
#include "platform/host/TreeDump.h"
#include "platform/host/ViewFinder.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace host {

namespace {

    constexpr gfx::Color kRenderBackground = gfx::Color::black();
    constexpr double kSwipeDistance = 120; // points
    constexpr double kSwipeDuration = 0.1; // seconds, well inside a swipe recognizer's limit
    constexpr int kSwipeSteps = 5;
    constexpr int kMaximumAdvanceStops = 100000; // deadlines visited by one advance()
    constexpr double kLongestGestureWait = 1.0; // seconds a tap waits for recognizers to decide

    std::string inQuotes(std::string_view text)
    {
        return "\"" + std::string(text) + "\"";
    }

    ui::Point swipeEnd(ui::Point start, ui::SwipeDirection direction)
    {
        switch (direction) {
        case ui::SwipeDirection::Right:
            return start.offsetBy(kSwipeDistance, 0);
        case ui::SwipeDirection::Left:
            return start.offsetBy(-kSwipeDistance, 0);
        case ui::SwipeDirection::Up:
            return start.offsetBy(0, -kSwipeDistance);
        case ui::SwipeDirection::Down:
            return start.offsetBy(0, kSwipeDistance);
        }
        return start;
    }

    // The wheel goes to the view under the pointer even when a subview covers the centre (a list's rows
    // cover the list), so scrolling asks only that the view is shown.
    base::Status scrollable(const std::shared_ptr<ui::View>& view, const std::string& description)
    {
        if (!view)
            return base::Status::other("No view " + description + " on the screen");
        if (!ViewFinder::isShown(*view))
            return base::Status::other("The view " + description + " is not shown");
        return base::Status::ok();
    }

    // Marks every dirty window as drawn: without a display nobody looks until a picture is asked for,
    // and render() draws everything anyway.
    void runTurn()
    {
        for (const auto& window : ui::RunLoop::main().runOnce())
            window->clearNeedsRedraw();
    }

    bool isDueNow()
    {
        auto deadline = ui::RunLoop::main().nextDeadline();
        return deadline && *deadline <= base::Clock::now();
    }

} // namespace

Driver::Driver(std::string_view device, double scale)
{
    auto& screen = ui::Screen::main();
    if (!device.empty()) {
        auto model = ui::Screen::deviceNamed(device);
        assert(model && "Driver: unknown device name");
        if (model)
            screen.setDevice(*model);
    }
    scale_ = scale > 0 ? scale : screen.scale();
    // Frames of the screen are drawn at the scale of its pictures.
    screen.setDrawingScale(scale_);
}

std::shared_ptr<ui::Window> Driver::showInWindow(std::shared_ptr<ui::View> content)
{
    auto window = std::make_shared<ui::Window>();
    content->setFrame(window->bounds());
    content->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    window->addSubview(std::move(content));
    window->makeKeyAndVisible();
    pumpUntilIdle();
    return window;
}

bool Driver::pumpUntilIdle(int maximumTurns)
{
    return pump(maximumTurns, Awaited::WaitFor);
}

bool Driver::pump(int maximumTurns, Awaited awaited)
{
    // Work another thread will hand to the main queue (a save waiting for the store's lock, say) is
    // waited for as it takes the wall clock's time, without counting turns, for a minute at most.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (int turn = 0; turn < maximumTurns; ++turn) {
        runTurn();
        // Promised work is counted before the queue is looked at: a worker queues its answer and
        // only then lets its promise go, so a promise seen gone means its answer is seen queued.
        // (Looked at the other way round, an answer queued and let go between the two looks was
        // taken for idleness and left unrun.)
        const bool nothingAwaited = base::Dispatch::main().awaitedWork() == 0;
        if (isDueNow() || ui::RunLoop::main().hasDirtyWindows())
            continue;
        if (awaited == Awaited::Leave || nothingAwaited)
            return true;
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --turn;
    }
    return false;
}

void Driver::advance(double seconds)
{
    auto target = base::Clock::now().dateByAddingTimeInterval(std::max(0.0, seconds));
    pumpUntilIdle();
    for (int stop = 0; stop < kMaximumAdvanceStops; ++stop) {
        auto deadline = ui::RunLoop::main().nextDeadline();
        if (!deadline || *deadline > target)
            break;
        double step = deadline->timeIntervalSinceDate(base::Clock::now());
        if (step > 0)
            base::Clock::advance(step);
        if (!pumpUntilIdle())
            break; // work that never ends; the clock still reaches the target below
    }
    double rest = target.timeIntervalSinceDate(base::Clock::now());
    if (rest > 0)
        base::Clock::advance(rest);
    pumpUntilIdle();
}

std::shared_ptr<ui::View> Driver::find(std::string_view label) const
{
    return ViewFinder::byLabel(label);
}

std::shared_ptr<ui::View> Driver::findId(std::string_view identifier) const
{
    return ViewFinder::byIdentifier(identifier);
}

std::shared_ptr<ui::View> Driver::findTag(int tag) const
{
    return ViewFinder::byTag(tag);
}

base::Status Driver::locate(const std::shared_ptr<ui::View>& view, std::string_view description, ui::Point& point) const
{
    if (!view)
        return base::Status::other("No view " + std::string(description) + " on the screen");
    if (!ViewFinder::isShown(*view))
        return base::Status::other("The view " + std::string(description) + " is not shown");
    point = ViewFinder::centerOnScreen(*view);
    // The touch must land on the view itself or inside it, not on something drawn over it.
    ui::Window* window = ui::Screen::main().windowAtPoint(point);
    ui::View* hit = nullptr;
    if (window) {
        ui::Rect frame = window->frame();
        hit = window->hitTest(point.offsetBy(-frame.x(), -frame.y()));
    }
    if (!hit || !hit->isDescendantOfView(view.get())) {
        std::string by = hit ? ViewFinder::className(*hit) : std::string("nothing");
        if (hit && !hit->accessibilityLabel().empty())
            by += " " + inQuotes(hit->accessibilityLabel());
        return base::Status::other(
            "The view " + std::string(description) + " does not take touches at its centre (" + by + " does)");
    }
    return base::Status::ok();
}

void Driver::deliver(const InputEvent& event)
{
    InputRouter::deliver(event);
    pumpUntilIdle();
}

base::Status Driver::tap(std::string_view label)
{
    ui::Point point;
    if (auto status = locate(find(label), inQuotes(label), point); !status)
        return status;
    tapAt(point);
    return base::Status::ok();
}

base::Status Driver::tapId(std::string_view identifier)
{
    ui::Point point;
    if (auto status = locate(findId(identifier), "#" + std::string(identifier), point); !status)
        return status;
    tapAt(point);
    return base::Status::ok();
}

base::Status Driver::tapTag(int tag)
{
    ui::Point point;
    if (auto status = locate(findTag(tag), "with tag " + std::to_string(tag), point); !status)
        return status;
    tapAt(point);
    return base::Status::ok();
}

std::string Driver::describe(const std::shared_ptr<ui::View>& view)
{
    if (!view)
        return "(none)";
    std::string description = ViewFinder::className(*view);
    if (!view->accessibilityIdentifier().empty())
        description += " #" + view->accessibilityIdentifier();
    return description;
}

base::Status Driver::tapView(const std::shared_ptr<ui::View>& view)
{
    ui::Point point;
    if (auto status = locate(view, describe(view), point); !status)
        return status;
    tapAt(point);
    return base::Status::ok();
}

void Driver::tapAt(ui::Point point)
{
    deliver(PointerEvent { PointerPhase::Down, point.x, point.y, {} });
    deliver(PointerEvent { PointerPhase::Up, point.x, point.y, {} });
    settleGestures();
}

void Driver::settleGestures()
{
    // A single tap that waits for a double tap to fail is decided only when the time for a second tap
    // has passed. Let that time pass, so that the tap has its effect and the next tap counts anew.
    auto deadline = ui::EventDispatcher::nextDeadline();
    if (!deadline)
        return;
    double wait = deadline->timeIntervalSinceDate(base::Clock::now());
    if (wait <= kLongestGestureWait)
        advance(std::max(0.0, wait));
}

base::Status Driver::longPress(std::string_view label, double seconds)
{
    ui::Point point;
    if (auto status = locate(find(label), inQuotes(label), point); !status)
        return status;
    longPressAt(point, seconds);
    return base::Status::ok();
}

base::Status Driver::longPressView(const std::shared_ptr<ui::View>& view, double seconds)
{
    ui::Point point;
    if (auto status = locate(view, describe(view), point); !status)
        return status;
    longPressAt(point, seconds);
    return base::Status::ok();
}

void Driver::longPressAt(ui::Point point, double seconds)
{
    deliver(PointerEvent { PointerPhase::Down, point.x, point.y, {} });
    advance(seconds);
    deliver(PointerEvent { PointerPhase::Up, point.x, point.y, {} });
}

void Driver::drag(ui::Point from, ui::Point to, double seconds, int steps)
{
    steps = std::max(1, steps);
    deliver(PointerEvent { PointerPhase::Down, from.x, from.y, {} });
    for (int step = 1; step <= steps; ++step) {
        advance(seconds / steps);
        double progress = double(step) / steps;
        ui::Point at { from.x + (to.x - from.x) * progress, from.y + (to.y - from.y) * progress };
        deliver(PointerEvent { PointerPhase::Move, at.x, at.y, {} });
    }
    deliver(PointerEvent { PointerPhase::Up, to.x, to.y, {} });
}

base::Status Driver::dragView(const std::shared_ptr<ui::View>& view, double dx, double dy)
{
    ui::Point point;
    if (auto status = locate(view, describe(view), point); !status)
        return status;
    drag(point, point.offsetBy(dx, dy));
    return base::Status::ok();
}

base::Status Driver::swipe(std::string_view label, ui::SwipeDirection direction)
{
    ui::Point point;
    if (auto status = locate(find(label), inQuotes(label), point); !status)
        return status;
    swipeAt(point, direction);
    return base::Status::ok();
}

base::Status Driver::swipeView(const std::shared_ptr<ui::View>& view, ui::SwipeDirection direction)
{
    ui::Point point;
    if (auto status = locate(view, describe(view), point); !status)
        return status;
    swipeAt(point, direction);
    return base::Status::ok();
}

void Driver::swipeAt(ui::Point point, ui::SwipeDirection direction)
{
    drag(point, swipeEnd(point, direction), kSwipeDuration, kSwipeSteps);
}

base::Status Driver::typeText(std::string_view text)
{
    auto* key = ui::Screen::main().keyWindow();
    bool hadResponder = key && key->firstResponder();
    bool taken = InputRouter::deliver(TextEvent { std::string(text) });
    pumpUntilIdle();
    if (taken)
        return base::Status::ok();
    return base::Status::other("Nothing to type " + inQuotes(text)
        + " into: " + (hadResponder ? "the first responder takes no typed text" : "no first responder"));
}

void Driver::pressKey(ui::Key key, bool shift, bool control)
{
    ui::KeyEvent event;
    event.key = key;
    event.shift = shift;
    event.control = control;
    deliver(event);
}

void Driver::pressShortcut(char32_t character, bool shift)
{
    ui::KeyEvent event;
    event.key = ui::Key::Character;
    event.character = character;
    event.shift = shift;
    event.control = true;
    deliver(event);
}

base::Status Driver::scroll(std::string_view label, double dx, double dy)
{
    auto view = find(label);
    if (auto status = scrollable(view, inQuotes(label)); !status)
        return status;
    scrollAt(ViewFinder::centerOnScreen(*view), dx, dy);
    return base::Status::ok();
}

base::Status Driver::scrollView(const std::shared_ptr<ui::View>& view, double dx, double dy)
{
    if (auto status = scrollable(view, describe(view)); !status)
        return status;
    scrollAt(ViewFinder::centerOnScreen(*view), dx, dy);
    return base::Status::ok();
}

void Driver::scrollAt(ui::Point point, double dx, double dy)
{
    deliver(WheelEvent { point.x, point.y, dx, dy });
}

std::string Driver::firstDifferingPixel(const gfx::Bitmap& drawn, const gfx::Bitmap& whole)
{
    if (drawn.pixelWidth() != whole.pixelWidth() || drawn.pixelHeight() != whole.pixelHeight())
        return "the frames differ in size";
    for (int y = 0; y < drawn.pixelHeight(); ++y) {
        for (int x = 0; x < drawn.pixelWidth(); ++x) {
            if (drawn.row(y)[x] == whole.row(y)[x])
                continue;
            char text[96];
            std::snprintf(text, sizeof text, "pixel %d,%d is %08x, a whole redraw has %08x", x, y, drawn.row(y)[x],
                whole.row(y)[x]);
            return text;
        }
    }
    return {};
}

gfx::Bitmap Driver::render() const
{
    auto bitmap = gfx::Bitmap::withPointSize(ui::Screen::main().bounds().size, scale_);
    bitmap.fill(kRenderBackground);
    gfx::Context context(bitmap);
    ui::Renderer::drawScreen(context);
    return bitmap;
}

gfx::Bitmap Driver::renderView(ui::View& view) const
{
    auto size = view.bounds().size;
    // A bitmap needs at least one pixel; an empty view renders as one transparent pixel.
    auto bitmap
        = gfx::Bitmap::withPointSize({ std::max(size.width, 1 / scale_), std::max(size.height, 1 / scale_) }, scale_);
    gfx::Context context(bitmap);
    ui::Renderer::drawView(view, context);
    return bitmap;
}

std::filesystem::path Driver::snapshotPath(const std::filesystem::path& name)
{
    if (name.has_parent_path())
        return name;
    auto root = base::Paths::environment("TALLIBO_TEST_BINARY_DIR");
    if (root.empty())
        return name;
    return std::filesystem::path(root) / "snapshots" / name;
}

base::Status Driver::writeSnapshot(
    const gfx::Bitmap& bitmap, const std::filesystem::path& name, std::filesystem::path* written)
{
    auto path = snapshotPath(name);
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    if (written)
        *written = path;
    return bitmap.writePNG(path);
}

base::Status Driver::snapshot(const std::filesystem::path& name, std::filesystem::path* written)
{
    pump(kPumpTurns, Awaited::Leave);
    return writeSnapshot(render(), name, written);
}

base::Status Driver::snapshot(ui::View& view, const std::filesystem::path& name, std::filesystem::path* written)
{
    pump(kPumpTurns, Awaited::Leave);
    return writeSnapshot(renderView(view), name, written);
}

std::string Driver::dumpTree() const
{
    return TreeDump::ofScreen();
}

} // namespace host
