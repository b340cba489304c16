#include <optional>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "interface/HapticManager.h"
#include "interface/VXCustomAlertView.h"
#include "interface/VlxButton.h"

namespace {

TEST(VlxButton, SwellsWhilePressedTapsTheHapticEngineAndShrinksBack)
{
    host::Driver driver("iPhone 6", 1);
    auto host = std::make_shared<ui::View>(ui::Screen::main().bounds());
    auto button = std::make_shared<VlxButton>(ui::Rect { { 100, 100 }, { 60, 60 } });
    int fired = 0;
    button->addAction([&fired](ui::Control&) { ++fired; }, ui::ControlEvents::TouchUpInside);
    host->addSubview(button);
    driver.showInWindow(host);

    int haptics = HapticManager::sharedManager().feedbackCount();
    button->buttonPress();
    driver.pumpUntilIdle();
    EXPECT_EQ(button->transform(), ui::AffineTransform::makeScale(1.3, 1.3));
    EXPECT_EQ(HapticManager::sharedManager().feedbackCount(), haptics + 1);

    // A whole tap: pressed, released, the owner's action once, back to normal size.
    ASSERT_TRUE(driver.tapView(button));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(button->transform(), ui::AffineTransform::identity());
    EXPECT_EQ(HapticManager::sharedManager().feedbackCount(), haptics + 2);
    ui::Screen::main().reset();
}

TEST(VXCustomAlertView, OkAndCancelAnswerOnceAndRemoveThePopup)
{
    for (bool ok : { true, false }) {
        host::Driver driver("iPhone 6", 1);
        auto host = std::make_shared<ui::View>(ui::Screen::main().bounds());
        driver.showInWindow(host);
        auto popup = std::make_shared<VXCustomAlertView>();
        std::vector<bool> answers;
        popup->alertWithTitle("Delete", "Delete this account?", [&answers](bool answer) { answers.push_back(answer); });
        popup->showInView(*host);
        driver.pumpUntilIdle();
        ASSERT_TRUE(driver.find("Delete this account?"));
        EXPECT_EQ(popup->superview(), host.get());

        ASSERT_TRUE(driver.tap(ok ? "OK" : "Cancel"));
        driver.advance(VXCustomAlertView::kAnimationSeconds);
        EXPECT_EQ(answers, std::vector<bool> { ok });
        EXPECT_FALSE(popup->superview());
        EXPECT_FALSE(driver.find("Delete this account?"));
        ui::Screen::main().reset();
    }
}

} // namespace
