// The toolkit test app driven headless: tabs with a vetoed middle tab that opens a full-screen
// modal, a navigation stack, an alert above the modal and a popup that blocks the views below;
// the appearance and life-cycle calls come in order. Snapshots go to the snapshots folder.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"

#include "toolkit_app/ToolkitApp.h"

namespace {

std::string drain(toolkit_app::Log& log)
{
    std::string text;
    for (const auto& entry : log)
        text += (text.empty() ? "" : " ") + entry;
    log.clear();
    return text;
}

class ToolkitApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::Application::sharedApplication().reset();
        app = std::make_shared<toolkit_app::App>(log);
        ui::Application::sharedApplication().setDelegate(app);
        ui::Application::sharedApplication().finishLaunching({});
        ASSERT_TRUE(driver.pumpUntilIdle());
    }
    void TearDown() override { ui::Application::sharedApplication().reset(); }

    base::Status tapTab(std::size_t index) { return driver.tapView(app->tabs->tabBar().itemView(index)->sharedView()); }

    host::Driver driver;
    toolkit_app::Log log;
    std::shared_ptr<toolkit_app::App> app;
};

TEST_F(ToolkitApp, LaunchesIntoTheFirstTabAndFollowsTheWindow)
{
    EXPECT_EQ(drain(log), "app:launch app:active Home:willAppear Home:didAppear");
    auto& application = ui::Application::sharedApplication();
    application.windowDidLoseFocus();
    application.windowDidMinimize();
    application.windowDidRestore();
    application.windowDidGainFocus();
    application.terminate();
    EXPECT_EQ(
        drain(log), "app:resign app:background app:foreground app:active app:resign app:background app:terminate");
}

TEST_F(ToolkitApp, TabsSwitchAndTheMiddleTabOpensAModalInstead)
{
    drain(log);
    ASSERT_TRUE(driver.tap("History"));
    EXPECT_EQ(drain(log), "Home:willDisappear History:willAppear Home:didDisappear History:didAppear tab:1 selected");
    EXPECT_EQ(app->tabs->selectedIndex(), 1u);
    ASSERT_TRUE(driver.snapshot("toolkit-app-history-tab.png"));

    ASSERT_TRUE(tapTab(2));
    EXPECT_EQ(app->tabs->selectedIndex(), 1u) << "the vetoed tab is not selected";
    EXPECT_EQ(drain(log), "tab:2 vetoed History:willDisappear Modal:willAppear History:didDisappear Modal:didAppear");
    ASSERT_TRUE(driver.snapshot("toolkit-app-modal.png"));
    EXPECT_FALSE(driver.tap("Reports")) << "the full-screen modal covers the tab bar";

    // An alert over the modal, in a window of its own.
    ASSERT_TRUE(driver.tap("Show alert"));
    ASSERT_TRUE(driver.find("Over the modal"));
    ASSERT_TRUE(driver.snapshot("toolkit-app-alert-over-modal.png"));
    EXPECT_FALSE(driver.tap("Close")) << "the alert covers the modal";
    ASSERT_TRUE(driver.tap("OK"));
    EXPECT_EQ(drain(log), "alert:OK");
    EXPECT_EQ(app->tabs->presentedViewController(), app->modal.get()) << "the modal stays under the alert";

    ASSERT_TRUE(driver.tap("Close"));
    EXPECT_EQ(drain(log), "Modal:willDisappear History:willAppear Modal:didDisappear History:didAppear");
    ASSERT_TRUE(driver.tap("Reports"));
    EXPECT_EQ(app->tabs->selectedIndex(), 3u);
}

TEST_F(ToolkitApp, NavigationStackPushesAndPops)
{
    drain(log);
    ASSERT_TRUE(driver.tap("Open detail"));
    EXPECT_EQ(drain(log), "Home:willDisappear Detail:willAppear Home:didDisappear Detail:didAppear");
    ASSERT_TRUE(driver.snapshot("toolkit-app-pushed.png"));
    auto* back = app->home->navigationController()->navigationBar().backButton();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->accessibilityLabel(), "Home") << "the back button is titled after the screen below";
    ASSERT_TRUE(driver.tapView(back->sharedView()));
    EXPECT_EQ(drain(log), "Detail:willDisappear Home:willAppear Detail:didDisappear Home:didAppear");
    EXPECT_EQ(app->home->navigationController()->viewControllers().size(), 1u);
}

TEST_F(ToolkitApp, PopupBlocksTouchesBelowIt)
{
    ASSERT_TRUE(driver.tap("Show popup"));
    ASSERT_TRUE(driver.findId("popup"));
    ASSERT_TRUE(driver.snapshot("toolkit-app-popup.png"));
    drain(log);
    // Taps on what lies under the popup reach nothing: the button and the tab bar stay put.
    driver.tapAt(driver.find("Count")->convertPoint(driver.find("Count")->bounds().center(), nullptr));
    driver.tapAt(app->tabs->tabBar().itemView(3)->convertPoint({ 10, 10 }, nullptr));
    EXPECT_EQ(drain(log), "");
    EXPECT_EQ(app->tabs->selectedIndex(), 0u);

    ASSERT_TRUE(driver.tap("Dismiss"));
    ASSERT_TRUE(driver.tap("Count"));
    EXPECT_EQ(drain(log), "popup:dismissed home:count");
}

} // namespace
