#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/ui/DrawCounts.h"

#include "UiTestSupport.h"

namespace viewtests {

using namespace ui;
using namespace ui::testing;

namespace {

    // Numbers rounded to two decimals, without trailing zeros.
    std::string num(double v)
    {
        double rounded = std::round(v * 100) / 100;
        std::string text = std::to_string(rounded);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text == "-0" ? std::string("0") : text;
    }

    std::string describe(const Rect& r)
    {
        return "(" + num(r.x()) + "," + num(r.y()) + "," + num(r.width()) + "," + num(r.height()) + ")";
    }

    std::string describe(Point p)
    {
        return "(" + num(p.x) + "," + num(p.y) + ")";
    }

} // namespace

TEST(View, SubviewOrderAndMoves)
{
    auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
    a->setTag(1);
    b->setTag(2);
    c->setTag(3);
    auto order = [&] {
        std::string text;
        for (auto& v : parent->subviews())
            text += std::to_string(v->tag());
        return text;
    };
    parent->addSubview(a);
    parent->addSubview(b);
    parent->insertSubview(c, 0);
    EXPECT_EQ(order(), "312");
    parent->bringSubviewToFront(c.get());
    EXPECT_EQ(order(), "123");
    parent->sendSubviewToBack(b.get());
    EXPECT_EQ(order(), "213");
    parent->insertSubviewAbove(b, c.get()); // a move within the same superview
    EXPECT_EQ(order(), "132");
    parent->insertSubviewBelow(c, a.get());
    EXPECT_EQ(order(), "312");

    // Adding to another superview moves the view.
    auto other = std::make_shared<View>();
    other->addSubview(a);
    EXPECT_EQ(order(), "32");
    EXPECT_EQ(a->superview(), other.get());
    EXPECT_EQ(parent->viewWithTag(1), nullptr);
    EXPECT_EQ(other->viewWithTag(1), a.get());

    b->removeFromSuperview();
    EXPECT_EQ(order(), "3");
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_TRUE(c->isDescendantOfView(parent.get()));
    EXPECT_FALSE(parent->isDescendantOfView(c.get()));

    parent->removeAllSubviews();
    EXPECT_TRUE(parent->subviews().empty());
    EXPECT_EQ(c->superview(), nullptr);
}

TEST(View, RemovedViewSurvivesWhenHeldElsewhereAndParentDeathClearsBackPointer)
{
    auto child = std::make_shared<View>();
    {
        auto parent = std::make_shared<View>();
        parent->addSubview(child);
        EXPECT_NE(child->superview(), nullptr);
    }
    EXPECT_EQ(child->superview(), nullptr);
}

namespace {

    class HookView : public View {
    public:
        explicit HookView(std::vector<std::string>& log)
            : log_(log)
        {
        }

    protected:
        void didMoveToSuperview() override { log_.push_back(superview() ? "superview" : "no superview"); }
        void didMoveToWindow() override { log_.push_back(window() ? "window" : "no window"); }

    private:
        std::vector<std::string>& log_;
    };

} // namespace

TEST(View, HierarchyHooksAndWindow)
{
    std::vector<std::string> log;
    auto window = showWindow();
    auto container = std::make_shared<View>();
    auto hooked = std::make_shared<HookView>(log);
    container->addSubview(hooked);
    EXPECT_EQ(hooked->window(), nullptr);
    window->addSubview(container); // the subtree enters the window
    EXPECT_EQ(hooked->window(), window.get());
    container->removeFromSuperview();
    EXPECT_EQ(join(log), "superview window no window");
}

TEST(View, FrameBoundsCenterAndTransform)
{
    View view(Rect(10, 20, 100, 50));
    EXPECT_EQ(describe(view.bounds()), "(0,0,100,50)");
    EXPECT_EQ(describe(view.center()), "(60,45)");
    view.setTransform(AffineTransform::makeScale(2, 2));
    // Scaled about the centre: the frame grows both ways, bounds stay.
    EXPECT_EQ(describe(view.frame()), "(-40,-5,200,100)");
    EXPECT_EQ(describe(view.bounds()), "(0,0,100,50)");
    view.setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    EXPECT_EQ(describe(view.frame()), "(35,-5,50,100)");
}

TEST(View, ConvertThroughTransformsAndBoundsOrigins)
{
    auto window = showWindow();
    auto scaled = std::make_shared<View>(Rect(50, 50, 100, 100));
    scaled->setTransform(AffineTransform::makeScale(2, 2)); // covers 0..200 in the window
    auto scrolled = std::make_shared<View>(Rect(10, 10, 50, 50));
    scrolled->setBounds(Rect(0, 20, 50, 50)); // content scrolled up by 20
    auto leaf = std::make_shared<View>(Rect(0, 20, 10, 10));
    window->addSubview(scaled);
    scaled->addSubview(scrolled);
    scrolled->addSubview(leaf);

    // The leaf's top left: (0,20) in scrolled → (10,10) in scaled → 2 × 10 = (20,20) in the window.
    EXPECT_EQ(describe(leaf->convertPoint({ 0, 0 }, nullptr)), "(20,20)");
    EXPECT_EQ(describe(leaf->convertRect(leaf->bounds(), nullptr)), "(20,20,20,20)");
    EXPECT_EQ(describe(window->convertRect(Rect(20, 20, 20, 20), leaf.get())), "(0,0,10,10)");

    auto rotated = std::make_shared<View>(Rect(200, 300, 40, 20));
    rotated->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    window->addSubview(rotated);
    // Between two subtrees: through the window and back, and the round trip is exact.
    Point inRotated = leaf->convertPoint({ 5, 5 }, rotated.get());
    Point back = rotated->convertPoint(inRotated, leaf.get());
    EXPECT_NEAR(back.x, 5, 1e-9);
    EXPECT_NEAR(back.y, 5, 1e-9);
    // A quarter turn clockwise maps the rotated view's top left corner to its top right on screen.
    EXPECT_EQ(describe(rotated->convertPoint({ 0, 0 }, nullptr)), "(230,290)");
    EXPECT_EQ(describe(rotated->convertRect(rotated->bounds(), nullptr)), "(210,290,20,40)");
    EXPECT_EQ(describe(rotated->convertPointFromView({ 230, 290 }, nullptr)), "(0,0)");
}

TEST(View, ConvertBetweenWindowsGoesThroughTheScreen)
{
    auto lower = showWindow(Rect(0, 0, 320, 480));
    auto upper = showWindow(Rect(0, 100, 320, 200));
    auto inLower = std::make_shared<View>(Rect(10, 150, 20, 20));
    auto inUpper = std::make_shared<View>(Rect(10, 10, 20, 20));
    lower->addSubview(inLower);
    upper->addSubview(inUpper);
    // Screen y 150 is y 50 of the upper window, y 40 of the view in it.
    EXPECT_EQ(describe(inLower->convertPoint({ 0, 0 }, inUpper.get())), "(0,40)");
}

// ---- Layout ----

namespace {

    class HalvingView : public View {
    public:
        using View::View;
        std::shared_ptr<View> left = std::make_shared<View>();
        std::shared_ptr<View> right = std::make_shared<View>();
        int passes = 0;

        void build()
        {
            addSubview(left);
            addSubview(right);
        }

    protected:
        void layoutSubviews() override
        {
            ++passes;
            Rect b = bounds();
            left->setFrame(Rect(0, 0, b.width() / 2, b.height()));
            right->setFrame(Rect(b.width() / 2, 0, b.width() / 2, b.height()));
        }
    };

} // namespace

TEST(View, LayoutRunsOncePerPassAfterChanges)
{
    auto window = showWindow();
    auto host = std::make_shared<HalvingView>(Rect(0, 0, 100, 40));
    host->build();
    window->addSubview(host);
    RunLoop::main().runOnce();
    EXPECT_EQ(host->passes, 1);
    EXPECT_EQ(describe(host->right->frame()), "(50,0,50,40)");

    // Several changes, one pass; the setter itself lays out nothing.
    host->setFrame(Rect(0, 0, 200, 40));
    host->setFrame(Rect(0, 0, 300, 60));
    EXPECT_EQ(describe(host->right->frame()), "(50,0,50,40)");
    RunLoop::main().runOnce();
    EXPECT_EQ(host->passes, 2);
    EXPECT_EQ(describe(host->right->frame()), "(150,0,150,60)");

    // Moving without resizing needs no layout.
    host->setCenter({ 200, 200 });
    RunLoop::main().runOnce();
    EXPECT_EQ(host->passes, 2);

    // layoutIfNeeded runs a pending pass at once.
    host->setNeedsLayout();
    host->layoutIfNeeded();
    EXPECT_EQ(host->passes, 3);
}

namespace {

    // Counts its layout passes.
    class CountingView : public View {
    public:
        int passes = 0;

    protected:
        void layoutSubviews() override { ++passes; }
    };

} // namespace

// Every turn of the run loop walked every view of every window to find the few that needed
// layout, though nothing did: a turn that only moved an animation on, or that woke for a timer,
// cost a walk of the whole tree. A pass now visits only the branches where layout waits.
TEST(View, ALayoutPassVisitsOnlyTheBranchesWhereLayoutWaits)
{
    auto window = showWindow();
    // Three branches of thirty leaves, and a branch made away from the window whose leaf waits.
    std::vector<std::shared_ptr<CountingView>> branches;
    std::vector<std::shared_ptr<CountingView>> leaves;
    for (int b = 0; b < 3; ++b) {
        auto branch = std::make_shared<CountingView>();
        for (int l = 0; l < 30; ++l) {
            auto leaf = std::make_shared<CountingView>();
            branch->addSubview(leaf);
            leaves.push_back(leaf);
        }
        window->addSubview(branch);
        branches.push_back(branch);
    }
    RunLoop::main().runOnce();
    for (const auto& leaf : leaves)
        ASSERT_EQ(leaf->passes, 1) << "every new view is laid out once";

    auto& counts = DrawCounts::current();
    const auto windows = Screen::main().windows().size();
    auto visited = counts.viewsVisitedForLayout;
    RunLoop::main().runOnce();
    EXPECT_EQ(counts.viewsVisitedForLayout - visited, windows) << "a turn with no layout waiting looks at no view";

    // One leaf: its branch is walked down to it, and nothing else.
    leaves[45]->setNeedsLayout();
    visited = counts.viewsVisitedForLayout;
    RunLoop::main().runOnce();
    EXPECT_EQ(counts.viewsVisitedForLayout - visited, windows + 2) << "the window's root, the branch and the leaf";
    EXPECT_EQ(leaves[45]->passes, 2);
    EXPECT_EQ(leaves[44]->passes, 1);
    EXPECT_EQ(branches[1]->passes, 1) << "the branch itself needed no layout";

    // A leaf that waits in a tree made away from the window is laid out once that tree is added.
    auto away = std::make_shared<CountingView>();
    auto inner = std::make_shared<CountingView>();
    auto deep = std::make_shared<CountingView>();
    away->addSubview(inner);
    inner->addSubview(deep);
    away->layoutIfNeeded();
    ASSERT_EQ(deep->passes, 1);
    deep->setNeedsLayout();
    branches[2]->addSubview(away);
    RunLoop::main().runOnce();
    EXPECT_EQ(deep->passes, 2);
    EXPECT_EQ(inner->passes, 1);
    EXPECT_EQ(away->passes, 2) << "an added view is laid out in its new place";
}

TEST(View, AutoresizingFollowsTheSuperviewsSize)
{
    using M = AutoresizingMask;
    struct Case {
        const char* name;
        AutoresizingMask mask;
        const char* frame; // of a (10,10,30,30) child after its 100 × 100 parent becomes 200 × 150
    };
    const Case cases[] = {
        { "none", M::None, "(10,10,30,30)" },
        { "width", M::FlexibleWidth, "(10,10,130,30)" },
        { "left margin", M::FlexibleLeftMargin, "(110,10,30,30)" },
        // Both margins share the growth in proportion to their sizes, 10 : 60.
        { "both margins", M::FlexibleLeftMargin | M::FlexibleRightMargin, "(24.29,10,30,30)" },
        { "top margin and height", M::FlexibleTopMargin | M::FlexibleHeight, "(10,22.5,30,67.5)" },
        { "width and height", M::FlexibleWidth | M::FlexibleHeight, "(10,10,130,80)" },
        { "bottom margin", M::FlexibleBottomMargin, "(10,10,30,30)" },
    };
    for (const auto& c : cases) {
        auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
        auto child = std::make_shared<View>(Rect(10, 10, 30, 30));
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrame(Rect(0, 0, 200, 150));
        EXPECT_EQ(describe(child->frame()), c.frame) << c.name;
    }

    // Switched off on the parent, nothing moves.
    auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto child = std::make_shared<View>(Rect(10, 10, 30, 30));
    child->setAutoresizingMask(M::FlexibleWidth);
    parent->setAutoresizesSubviews(false);
    parent->addSubview(child);
    parent->setFrame(Rect(0, 0, 200, 150));
    EXPECT_EQ(describe(child->frame()), "(10,10,30,30)");
}

namespace {

    class FixedSizeView : public View {
    public:
        using View::View;
        Size sizeThatFits(Size) const override { return { 64, 24 }; }
    };

} // namespace

TEST(View, SizeToFitKeepsTheTopLeftCorner)
{
    FixedSizeView view(Rect(5, 7, 10, 10));
    view.sizeToFit();
    EXPECT_EQ(describe(view.frame()), "(5,7,64,24)");
}

TEST(View, TintColorIsInherited)
{
    auto parent = std::make_shared<View>();
    auto child = std::make_shared<View>();
    parent->addSubview(child);
    EXPECT_EQ(child->tintColor(), Color::fromRGBA8(0, 122, 255));
    parent->setTintColor(Color::red());
    EXPECT_EQ(child->tintColor(), Color::red());
    child->setTintColor(Color::green());
    EXPECT_EQ(child->tintColor(), Color::green());
}

TEST(View, SafeAreaInsetsOfNotchedDevice)
{
    Screen::main().setDevice(*Screen::deviceNamed("iPhone X"));
    auto window = showWindow(Screen::main().bounds());
    auto full = std::make_shared<View>(window->bounds());
    auto middle = std::make_shared<View>(Rect(0, 100, 375, 100));
    window->addSubview(full);
    window->addSubview(middle);
    auto insets = full->safeAreaInsets();
    EXPECT_EQ(insets.top, 44);
    EXPECT_EQ(insets.bottom, 34);
    EXPECT_EQ(middle->safeAreaInsets(), EdgeInsets());
}

} // namespace viewtests
