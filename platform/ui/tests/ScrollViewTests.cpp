#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Animator.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScrollView.h"

#include "UiTestSupport.h"

namespace scrollviewtests {

using namespace ui;
using namespace ui::testing;

namespace {

    // Records the delegate calls as words; did-scroll is noted once per run of calls.
    class DelegateLog : public ScrollViewDelegate {
    public:
        std::vector<std::string> events;
        int scrolls = 0;

        void scrollViewDidScroll(ScrollView&) override
        {
            ++scrolls;
            if (events.empty() || events.back() != "scroll")
                events.push_back("scroll");
        }
        void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("begin"); }
        void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) override
        {
            events.push_back(willDecelerate ? "end(decelerate)" : "end");
        }
        void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("stopped"); }
        void scrollViewDidEndScrollingAnimation(ScrollView&) override { events.push_back("arrived"); }
    };

    std::string describe(Point p)
    {
        auto num = [](double v) {
            double rounded = std::round(v * 10) / 10;
            std::string text = std::to_string(rounded);
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.')
                text.pop_back();
            return text == "-0" ? std::string("0") : text;
        };
        return "(" + num(p.x) + "," + num(p.y) + ")";
    }

    // A finger moving from `from` to `to` (window points) in `steps` moves, `seconds` apart, held
    // still for `hold` seconds before it lifts.
    void drag(Point from, Point to, int steps = 10, double seconds = 0.02, double hold = 0)
    {
        touchAt(TouchPhase::Began, from);
        for (int step = 1; step <= steps; ++step) {
            advance(seconds);
            double t = double(step) / steps;
            touchAt(TouchPhase::Moved, { from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t });
        }
        if (hold > 0) {
            advance(hold);
            touchAt(TouchPhase::Moved, to);
        }
        touchAt(TouchPhase::Ended, to);
    }

    // A scroll view of 320 x 400 at the top of a fresh window. Each fixture starts from an empty
    // screen, so that table-driven tests may make one per case.
    struct Fixture {
        std::shared_ptr<Window> window;
        std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect(0, 0, 320, 400));
        std::shared_ptr<DelegateLog> log = std::make_shared<DelegateLog>();

        explicit Fixture(Size content)
        {
            installCleanSlate();
            Screen::main().reset();
            EventDispatcher::reset();
            window = showWindow(Rect(0, 0, 320, 480));
            scroll->setContentSize(content);
            scroll->setDelegate(log);
            window->addSubview(scroll);
            RunLoop::main().runOnce();
        }
        void settle()
        {
            for (int i = 0; i < 200 && (Animator::needsFrames(false) || Animator::hasPendingCompletions()); ++i)
                advance(1.0 / 60);
            advance(1);
        }
    };

    TEST(ScrollView, LimitsFollowContentSizeAndInsets)
    {
        Fixture f({ 320, 1000 });
        EXPECT_EQ(describe(f.scroll->minimumContentOffset()), "(0,0)");
        EXPECT_EQ(describe(f.scroll->maximumContentOffset()), "(0,600)");
        f.scroll->setContentInset({ 50, 0, 100, 0 });
        EXPECT_EQ(describe(f.scroll->minimumContentOffset()), "(0,-50)");
        EXPECT_EQ(describe(f.scroll->maximumContentOffset()), "(0,700)");
        // Content shorter than the view rests at the top only.
        f.scroll->setContentSize({ 320, 100 });
        EXPECT_EQ(describe(f.scroll->maximumContentOffset()), "(0,-50)");
    }

    TEST(ScrollView, ScrollRectToVisibleMovesTheLeastDistance)
    {
        struct Case {
            const char* name;
            Point start;
            Rect rect;
            const char* expected;
        };
        const Case cases[] = {
            { "already visible", { 0, 100 }, Rect(0, 200, 10, 50), "(0,100)" },
            { "below", { 0, 0 }, Rect(0, 500, 10, 50), "(0,150)" },
            { "above", { 0, 300 }, Rect(0, 100, 10, 50), "(0,100)" },
            { "taller than the view shows its top", { 0, 0 }, Rect(0, 100, 10, 600), "(0,100)" },
            { "past the end stops at the limit", { 0, 0 }, Rect(0, 990, 10, 50), "(0,600)" },
            { "sideways content", { 0, 0 }, Rect(500, 0, 100, 10), "(280,0)" },
        };
        for (const auto& c : cases) {
            Fixture f({ 600, 1000 });
            f.scroll->setContentOffset(c.start);
            f.scroll->scrollRectToVisible(c.rect, false);
            EXPECT_EQ(describe(f.scroll->contentOffset()), c.expected) << c.name;
        }
    }

    TEST(ScrollView, DragFollowsTheFingerThenDeceleratesInsideTheLimits)
    {
        Fixture f({ 320, 3000 });
        Animator::setInstant(false);
        // A drag that stops before the finger lifts: the content moves exactly with the finger.
        drag({ 100, 300 }, { 100, 200 }, 10, 0.05, 0.3);
        EXPECT_EQ(describe(f.scroll->contentOffset()), "(0,100)");
        f.settle();
        EXPECT_EQ(describe(f.scroll->contentOffset()), "(0,100)");
        EXPECT_EQ(join(f.log->events), "begin scroll end");

        // A flick keeps going after the finger lifts, slows down and stops.
        f.log->events.clear();
        drag({ 100, 350 }, { 100, 150 }, 5, 0.01);
        Point released = f.scroll->contentOffset();
        EXPECT_TRUE(f.scroll->isDecelerating());
        advance(0.1);
        Point moving = f.scroll->contentOffset();
        EXPECT_GT(moving.y, released.y);
        f.settle();
        EXPECT_FALSE(f.scroll->isDecelerating());
        EXPECT_GT(f.scroll->contentOffset().y, moving.y);
        EXPECT_LE(f.scroll->contentOffset().y, f.scroll->maximumContentOffset().y);
        EXPECT_EQ(join(f.log->events), "begin scroll end(decelerate) scroll stopped");

        // A hard flick towards the end stops at the end.
        f.log->events.clear();
        for (int i = 0; i < 6; ++i)
            drag({ 100, 390 }, { 100, 10 }, 3, 0.005);
        f.settle();
        EXPECT_EQ(describe(f.scroll->contentOffset()), "(0,2600)");
    }

    TEST(ScrollView, PullingPastTheEndBouncesBackOrStopsWhenBouncingIsOff)
    {
        for (bool bounces : { true, false }) {
            Fixture f({ 320, 1000 });
            f.scroll->setBounces(bounces);
            touchAt(TouchPhase::Began, { 100, 100 });
            for (int y = 110; y <= 300; y += 10) {
                advance(0.05);
                touchAt(TouchPhase::Moved, { 100, double(y) });
            }
            // 200 points of pull past the top: half of it shows while bouncing, none without.
            EXPECT_EQ(describe(f.scroll->contentOffset()), bounces ? "(0,-100)" : "(0,0)") << bounces;
            advance(0.2);
            touchAt(TouchPhase::Ended, { 100, 300 });
            f.settle();
            EXPECT_EQ(describe(f.scroll->contentOffset()), "(0,0)") << bounces;
        }
    }

    TEST(ScrollView, PagingSettlesOnWholePages)
    {
        struct Case {
            const char* name;
            double fromX, toX;
            int steps;
            double stepSeconds;
            const char* expected;
        };
        const Case cases[] = {
            { "short slow drag goes back", 250, 150, 10, 0.1, "(0,0)" },
            { "past half the page turns it", 300, 100, 10, 0.1, "(320,0)" },
            { "short flick turns it", 200, 140, 3, 0.01, "(320,0)" },
            { "backwards from the first page stays", 100, 250, 10, 0.01, "(0,0)" },
        };
        for (const auto& c : cases) {
            Fixture f({ 320 * 3, 400 });
            f.scroll->setPagingEnabled(true);
            drag({ c.fromX, 200 }, { c.toX, 200 }, c.steps, c.stepSeconds);
            f.settle();
            EXPECT_EQ(describe(f.scroll->contentOffset()), c.expected) << c.name;
        }
        // The last page is the end.
        Fixture f({ 320 * 3, 400 });
        f.scroll->setPagingEnabled(true);
        f.scroll->setContentOffset({ 640, 0 });
        drag({ 300, 200 }, { 50, 200 }, 3, 0.01);
        f.settle();
        EXPECT_EQ(describe(f.scroll->contentOffset()), "(640,0)");
    }

    TEST(ScrollView, WheelScrollsWithinLimitsAndPassesOnWhatItCannotUse)
    {
        Fixture f({ 320, 1000 });
        EXPECT_TRUE(EventDispatcher::scrollWheel({ 100, 100 }, 0, 250));
        EXPECT_EQ(describe(f.scroll->contentOffset()), "(0,250)");
        EXPECT_TRUE(EventDispatcher::scrollWheel({ 100, 100 }, 0, 5000));
        EXPECT_EQ(describe(f.scroll->contentOffset()), "(0,600)");
        EXPECT_TRUE(EventDispatcher::scrollWheel({ 100, 100 }, 0, -700));
        EXPECT_EQ(describe(f.scroll->contentOffset()), "(0,0)");
        EXPECT_EQ(join(f.log->events), "scroll");
        // Sideways there is nothing to scroll: the wheel goes on up the chain.
        EXPECT_FALSE(EventDispatcher::scrollWheel({ 100, 100 }, 40, 0));
        f.scroll->setScrollEnabled(false);
        EXPECT_FALSE(EventDispatcher::scrollWheel({ 100, 100 }, 0, 40));
        EXPECT_EQ(describe(f.scroll->contentOffset()), "(0,0)");
    }

    TEST(ScrollView, AnimatedOffsetArrivesAndTellsTheDelegate)
    {
        Fixture f({ 320, 1000 });
        Animator::setInstant(false);
        f.scroll->setContentOffset({ 0, 300 }, true);
        EXPECT_EQ(describe(f.scroll->contentOffset()), "(0,0)");
        advance(0.15);
        EXPECT_GT(f.scroll->contentOffset().y, 0);
        EXPECT_LT(f.scroll->contentOffset().y, 300);
        f.settle();
        EXPECT_EQ(describe(f.scroll->contentOffset()), "(0,300)");
        EXPECT_EQ(join(f.log->events), "scroll arrived");
    }

    TEST(ScrollView, ContentTouchesAreCancelledByADragUnlessTheScrollViewSaysNot)
    {
        for (bool cancels : { true, false }) {
            Fixture f({ 320, 1000 });
            f.scroll->setCanCancelContentTouches(cancels);
            auto control = std::make_shared<Control>(Rect(0, 0, 320, 300));
            std::vector<std::string> events;
            control->addAction([&](Control&) { events.push_back("cancel"); }, ControlEvents::TouchCancel);
            control->addAction([&](Control&) { events.push_back("up"); },
                ControlEvents::TouchUpInside | ControlEvents::TouchUpOutside);
            f.scroll->addSubview(control);
            drag({ 100, 250 }, { 100, 150 }, 10, 0.05, 0.3);
            EXPECT_EQ(describe(f.scroll->contentOffset()), "(0,100)") << cancels;
            EXPECT_EQ(join(events), cancels ? "cancel" : "up") << cancels;
        }
    }

    TEST(ScrollView, IndicatorsShowWhileMovingAndFadeAfterwards)
    {
        Fixture f({ 320, 4000 });
        auto indicators = [&] {
            std::vector<View*> found;
            for (auto& subview : f.scroll->subviews())
                found.push_back(subview.get());
            return found;
        };
        // The two bars are the scroll view's own subviews, hidden until something moves.
        ASSERT_EQ(indicators().size(), 2u);
        View* vertical = indicators()[0];
        EXPECT_EQ(vertical->alpha(), 0);
        EXPECT_TRUE(EventDispatcher::scrollWheel({ 100, 100 }, 0, 1800));
        EXPECT_EQ(vertical->alpha(), 1);
        EXPECT_FALSE(vertical->isHidden());
        // A tenth of the content shows: the bar is a tenth of the height, halfway down in content
        // coordinates (it moves with the offset).
        Rect frame = vertical->frame();
        EXPECT_NEAR(frame.height(), 39.6, 0.01);
        EXPECT_NEAR(frame.minY() - 1800, 2 + (396 - 39.6) * 0.5, 0.01);
        EXPECT_NEAR(frame.maxX(), 318, 0.01);
        // Content added later stays below the bars.
        auto content = std::make_shared<View>(Rect(0, 0, 10, 10));
        f.scroll->addSubview(content);
        EXPECT_EQ(f.scroll->subviews().front().get(), content.get());
        advance(1);
        f.settle();
        EXPECT_EQ(vertical->alpha(), 0);
    }

} // namespace

} // namespace scrollviewtests
