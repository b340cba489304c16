#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/host/Driver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "interface/ScreenRefresher.h"

namespace {

constexpr const char* kFiguresChanged = "ScreenRefresherTestsFiguresChanged";

void post()
{
    base::NotificationCenter::defaultCenter().post(kFiguresChanged);
}

// The rule every screen of figures follows: a change redraws the screen at once while it is in
// view, once when it comes back into view otherwise (never twice for one change), on the main
// thread whatever thread said so, and never after the screen is gone.
TEST(ScreenRefresher, RedrawsInViewAtOnceOutOfViewOnReturnOnTheMainThread)
{
    host::Driver driver("iPhone 6", 1);
    auto screen = std::make_shared<ui::ViewController>();
    int redraws = 0;
    bool offMain = false;
    ScreenRefresher refresher(screen,
        [&] {
            ++redraws;
            offMain = offMain || !base::Dispatch::isMainThread();
        },
        { kFiguresChanged });
    auto window = std::make_shared<ui::Window>();
    ui::setRootViewController(*window, screen);
    window->makeKeyAndVisible();
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_TRUE(screen->isVisible());

    post();
    EXPECT_EQ(redraws, 1) << "in view: at once";
    EXPECT_FALSE(refresher.isStale());
    refresher.redrawIfStale();
    EXPECT_EQ(redraws, 1) << "nothing changed since";

    auto cover = std::make_shared<ui::ViewController>();
    cover->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    screen->presentViewController(cover, false);
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_FALSE(screen->isAppearingOrVisible());
    post();
    post();
    EXPECT_EQ(redraws, 1) << "out of view: nothing yet";
    EXPECT_TRUE(refresher.isStale());
    cover->dismissViewController(false);
    ASSERT_TRUE(driver.pumpUntilIdle());
    refresher.redrawIfStale(); // as the screen's viewWillAppear does
    refresher.redrawIfStale();
    EXPECT_EQ(redraws, 2) << "back in view: once for both changes";

    std::thread([] { post(); }).join();
    EXPECT_EQ(redraws, 2) << "said on another thread: not drawn there";
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(redraws, 3);
    EXPECT_FALSE(offMain);

    window->setHidden(true);
    ui::setRootViewController(*window, std::make_shared<ui::ViewController>());
    screen.reset();
    cover.reset();
    ASSERT_TRUE(driver.pumpUntilIdle());
    post();
    std::thread([] { post(); }).join();
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(redraws, 3) << "the screen is gone";
}

} // namespace
