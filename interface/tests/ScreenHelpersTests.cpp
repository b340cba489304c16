#include <string>

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "interface/AppDefs.h"
#include "interface/Constants.h"
#include "interface/ParentViewRefresher.h"

namespace {

struct CountingController : ui::ViewController {
    std::string calls;
    void viewWillAppear(bool animated) override { calls += animated ? "will(animated);" : "will;"; }
    void viewDidAppear(bool animated) override { calls += animated ? "did(animated);" : "did;"; }
};

void useDevice(const char* name)
{
    auto device = ui::Screen::deviceNamed(name);
    ASSERT_TRUE(device) << name;
    ui::Screen::main().setDevice(*device);
}

TEST(Constants, SortByObjectTagOrdersByTagAndKeepsTies)
{
    std::vector<std::shared_ptr<ui::View>> views;
    for (int tag : { 3, 1, 2, 1 }) {
        views.push_back(std::make_shared<ui::View>());
        views.back()->setTag(tag);
    }
    auto firstOne = views[1];
    auto sorted = Constants::sortByObjectTag(views);
    std::string tags;
    for (const auto& view : sorted)
        tags += std::to_string(view->tag());
    EXPECT_EQ(tags, "1123");
    EXPECT_EQ(sorted[0], firstOne); // of the two 1s, the earlier stays first
}

TEST(Constants, KeyWindowAndItsInsets)
{
    useDevice("iPhone X");
    EXPECT_EQ(Constants::keyWindow(), nullptr);
    EXPECT_EQ(Constants::bottomPadding(), 0);
    EXPECT_EQ(Constants::statusBarHeight(), 0);

    auto window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    EXPECT_EQ(Constants::keyWindow(), window.get());
    EXPECT_EQ(Constants::bottomPadding(), ui::Screen::main().safeAreaInsets().bottom);
    EXPECT_GT(Constants::bottomPadding(), 0);
    EXPECT_GT(Constants::statusBarHeight(), 0);
}

TEST(ParentViewRefresher, RunsTheAppearanceCallsAgainOnlyOnATablet)
{
    auto controller = std::make_shared<CountingController>();
    useDevice("iPhone 6");
    ParentViewRefresher::refresh(controller.get());
    EXPECT_EQ(controller->calls, "");

    useDevice("iPad");
    ParentViewRefresher::refresh(controller.get());
    EXPECT_EQ(controller->calls, "will(animated);did(animated);");
    ParentViewRefresher::refresh(nullptr); // nothing to refresh
}

TEST(AppDefs, ImageWithColorIsOnePointAtScaleOne)
{
    useDevice("iPhone 6 Plus"); // a 3x screen must not change the swatch
    auto image = AppDefs::imageWithColor(ui::Color::fromRGBA8(255, 83, 34, 255));
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->bitmap());
    EXPECT_EQ(image->bitmap()->pixelWidth(), 1);
    EXPECT_EQ(image->bitmap()->pixelHeight(), 1);
    auto pixel = image->bitmap()->pixel(0, 0);
    EXPECT_NEAR(pixel.r, 1.0, 0.01);
    EXPECT_NEAR(pixel.g, 83 / 255.0, 0.01);
    EXPECT_NEAR(pixel.b, 34 / 255.0, 0.01);
}

} // namespace
