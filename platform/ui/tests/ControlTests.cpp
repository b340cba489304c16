#include <gtest/gtest.h>

#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"

#include "UiTestSupport.h"

namespace controltests {

using namespace ui;
using namespace ui::testing;

namespace {

    struct Fixture {
        std::vector<std::string> log;
        std::shared_ptr<Window> window = showWindow();
        std::shared_ptr<Control> control = std::make_shared<Control>(Rect(100, 100, 80, 40));

        Fixture()
        {
            window->addSubview(control);
            const std::pair<ControlEvents, const char*> names[] = {
                { ControlEvents::TouchDown, "down" },
                { ControlEvents::TouchDragExit, "exit" },
                { ControlEvents::TouchDragEnter, "enter" },
                { ControlEvents::TouchUpInside, "up-inside" },
                { ControlEvents::TouchUpOutside, "up-outside" },
                { ControlEvents::TouchCancel, "cancel" },
                { ControlEvents::ValueChanged, "value" },
            };
            for (auto [event, name] : names)
                control->addAction([this, name = std::string(name)](Control&) { log.push_back(name); }, event);
        }
    };

} // namespace

TEST(Control, TouchUpInsideOutsideAndDragExit)
{
    struct Case {
        const char* name;
        std::vector<Point> moves; // after touching down at (110, 110)
        const char* expected;
    };
    const Case cases[] = {
        { "tap", {}, "down up-inside" },
        // Within the tracking slop around the bounds a touch still counts as inside.
        { "lift just outside", { { 200, 110 } }, "down up-inside" },
        { "drag far away", { { 400, 400 } }, "down exit up-outside" },
        { "out and back", { { 400, 400 }, { 120, 120 } }, "down exit enter up-inside" },
    };
    for (const auto& c : cases) {
        Fixture f;
        touchAt(TouchPhase::Began, { 110, 110 });
        EXPECT_TRUE(f.control->isHighlighted()) << c.name;
        for (Point p : c.moves)
            touchAt(TouchPhase::Moved, p);
        touchAt(TouchPhase::Ended, c.moves.empty() ? Point { 110, 110 } : c.moves.back());
        EXPECT_EQ(join(f.log), c.expected) << c.name;
        EXPECT_FALSE(f.control->isHighlighted()) << c.name;
        EXPECT_FALSE(f.control->isTracking()) << c.name;
        Screen::main().reset();
    }
}

TEST(Control, HighlightFollowsTheFingerAndCodeSendsNoActions)
{
    Fixture f;
    touchAt(TouchPhase::Began, { 110, 110 });
    touchAt(TouchPhase::Moved, { 400, 400 });
    EXPECT_FALSE(f.control->isHighlighted());
    touchAt(TouchPhase::Moved, { 110, 110 });
    EXPECT_TRUE(f.control->isHighlighted());
    EventDispatcher::cancelAllTouches();
    EXPECT_FALSE(f.control->isHighlighted());
    EXPECT_EQ(join(f.log), "down exit enter cancel");

    f.log.clear();
    f.control->setSelected(true);
    f.control->setHighlighted(true);
    f.control->setEnabled(false);
    EXPECT_EQ(f.log.size(), 0u);
    EXPECT_EQ(f.control->state(), ControlState::Highlighted | ControlState::Disabled | ControlState::Selected);
    f.control->sendActionsForControlEvents(ControlEvents::ValueChanged);
    EXPECT_EQ(join(f.log), "value");
}

TEST(Control, DisabledControlLetsTouchesReachTheViewBehind)
{
    Fixture f;
    auto behind = std::make_shared<RecordingView>("behind", Rect(0, 0, 320, 480), f.log);
    f.window->insertSubview(behind, 0);
    f.control->setEnabled(false);
    tapAt({ 110, 110 });
    EXPECT_EQ(join(f.log), "behind:began behind:ended");
}

TEST(Control, SingleTapOfAnAncestorDoesNotStealTheControlsTap)
{
    Fixture f;
    int taps = 0;
    f.window->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; }));
    tapAt({ 110, 110 });
    EXPECT_EQ(join(f.log), "down up-inside");
    EXPECT_EQ(taps, 0);
    tapAt({ 10, 10 }); // elsewhere the tap works
    EXPECT_EQ(taps, 1);
}

TEST(Control, TargetsAreWeakAndCanBeRemoved)
{
    struct Target {
        int calls = 0;
        void tapped(Control&) { ++calls; }
        void plain() { ++calls; }
    };
    auto control = std::make_shared<Control>();
    auto target = std::make_shared<Target>();
    control->addTarget(std::weak_ptr<Target>(target), &Target::tapped, ControlEvents::TouchUpInside);
    control->addTarget(std::weak_ptr<Target>(target), &Target::plain, ControlEvents::ValueChanged);
    control->sendActionsForControlEvents(ControlEvents::TouchUpInside | ControlEvents::ValueChanged);
    EXPECT_EQ(target->calls, 2);

    control->removeTarget(target.get(), ControlEvents::ValueChanged);
    control->sendActionsForControlEvents(ControlEvents::ValueChanged);
    EXPECT_EQ(target->calls, 2);
    EXPECT_EQ(control->allControlEvents(), ControlEvents::TouchUpInside);

    auto* raw = target.get();
    std::weak_ptr<Target> watch = target;
    target.reset(); // the control does not keep its target alive
    EXPECT_TRUE(watch.expired());
    control->sendActionsForControlEvents(ControlEvents::TouchUpInside);
    (void)raw;

    int calls = 0;
    auto id = control->addAction([&](Control&) { ++calls; }, ControlEvents::TouchDown);
    control->removeAction(id);
    control->sendActionsForControlEvents(ControlEvents::TouchDown);
    EXPECT_EQ(calls, 0);
}

TEST(Control, ActionMayRemoveTheControl)
{
    Fixture f;
    f.control->addAction([](Control& sender) { sender.removeFromSuperview(); }, ControlEvents::TouchUpInside);
    std::weak_ptr<Control> watch = f.control;
    f.control.reset();
    tapAt({ 110, 110 });
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(join(f.log), "down up-inside");
}

} // namespace controltests
