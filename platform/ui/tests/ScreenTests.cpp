#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace screentests {

using namespace ui;
using namespace ui::testing;

TEST(Screen, DevicesHaveTheirSizesScalesAndIdioms)
{
    struct Case {
        const char* name;
        Size size;
        double scale;
        UserInterfaceIdiom idiom;
    };
    const Case cases[] = {
        { "iPhone 4s", { 320, 480 }, 2, UserInterfaceIdiom::Phone },
        { "iPhone 5", { 320, 568 }, 2, UserInterfaceIdiom::Phone },
        { "iPhone 6", { 375, 667 }, 2, UserInterfaceIdiom::Phone },
        { "iPhone 6 Plus", { 414, 736 }, 3, UserInterfaceIdiom::Phone },
        { "iPhone X", { 375, 812 }, 3, UserInterfaceIdiom::Phone },
        { "iPhone XR", { 414, 896 }, 2, UserInterfaceIdiom::Phone },
        { "iPhone XS Max", { 414, 896 }, 3, UserInterfaceIdiom::Phone },
        { "iPad", { 768, 1024 }, 2, UserInterfaceIdiom::Pad },
    };
    ASSERT_EQ(Screen::devices().size(), std::size(cases));
    for (const auto& c : cases) {
        auto device = Screen::deviceNamed(c.name);
        ASSERT_TRUE(device) << c.name;
        EXPECT_EQ(device->size, c.size) << c.name;
        EXPECT_EQ(device->scale, c.scale) << c.name;
        EXPECT_EQ(device->idiom, c.idiom) << c.name;
    }
    EXPECT_FALSE(Screen::deviceNamed("iPhone 99"));
    EXPECT_EQ(Screen::main().device().name, Screen::kDefaultDevice);
}

TEST(Screen, ChangingTheDeviceResizesFullScreenWindows)
{
    auto full = std::make_shared<Window>();
    full->makeKeyAndVisible();
    auto small = showWindow(Rect(0, 0, 100, 100));
    Screen::main().setDevice(*Screen::deviceNamed("iPad"));
    EXPECT_EQ(full->frame(), Rect(0, 0, 768, 1024));
    EXPECT_EQ(small->frame(), Rect(0, 0, 100, 100));
    EXPECT_EQ(Screen::main().userInterfaceIdiom(), UserInterfaceIdiom::Pad);
}

TEST(Screen, KeyWindowPassesOnWhenTheKeyWindowHides)
{
    auto main = showWindow();
    auto alert = std::make_shared<Window>();
    alert->setWindowLevel(kWindowLevelAlert);
    EXPECT_EQ(Screen::main().windows().size(), 1u); // a window is hidden until shown
    alert->makeKeyAndVisible();
    EXPECT_TRUE(alert->isKeyWindow());
    EXPECT_FALSE(main->isKeyWindow());
    alert->setHidden(true);
    EXPECT_TRUE(main->isKeyWindow());
    EXPECT_EQ(Screen::main().windows().size(), 1u);

    // The screen keeps a visible window alive; once hidden it is the owner's again.
    std::weak_ptr<Window> watch;
    {
        auto shown = showWindow();
        watch = shown;
    }
    EXPECT_FALSE(watch.expired());
    watch.lock()->setHidden(true);
    EXPECT_TRUE(watch.expired());
}

TEST(Screen, RootViewFillsTheWindowAndFollowsItsSize)
{
    auto window = showWindow(Rect(0, 0, 320, 480));
    auto controller = std::make_shared<Responder>();
    auto root = std::make_shared<View>();
    window->setRootViewController(controller, root);
    root->setOwningController(controller);
    EXPECT_EQ(root->frame(), Rect(0, 0, 320, 480));
    EXPECT_EQ(root->nextResponder(), controller.get());
    window->setFrame(Rect(0, 0, 480, 320));
    EXPECT_EQ(root->frame(), Rect(0, 0, 480, 320));

    auto replacement = std::make_shared<View>();
    window->setRootViewController(nullptr, replacement);
    EXPECT_EQ(root->superview(), nullptr);
    EXPECT_EQ(window->rootView(), replacement.get());
    EXPECT_EQ(window->rootViewController(), nullptr);
}

} // namespace screentests
