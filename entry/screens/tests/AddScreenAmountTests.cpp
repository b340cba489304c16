#include <memory>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/ui/Window.h"

#include "entry/screens/forms/IncExpTransactionViewController.h"
#include "entry/screens/popups/AmountView.h"

namespace {

// The add screen as the root of a shown phone window.
class AddScreenAmount : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::setRootViewController(*window, screen);
        window->makeKeyAndVisible();
        driver.pumpUntilIdle();
    }

    host::Driver driver { "iPhone 6" };
    std::shared_ptr<IncExpTransactionViewController> screen = std::make_shared<IncExpTransactionViewController>();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

// The add screen's Amount row opens the amount popup, and Done puts the amount into the row.
TEST_F(AddScreenAmount, TheAmountRowOpensThePopupAndShowsWhatItReports)
{
    EXPECT_EQ(screen->amountText(), "$0.00");

    ASSERT_TRUE(driver.tapId("IncExpTransactionAmountRow").isOk());
    for (const char* key : { "VXCalcButtonView.1", "VXCalcButtonView.2", "VXCalcButtonView.+" })
        ASSERT_TRUE(driver.tapId(key).isOk()) << key;
    ASSERT_TRUE(driver.typeText("3").isOk());
    driver.pressKey(ui::Key::Return);
    EXPECT_EQ(screen->amountText(), "$15.00");
    EXPECT_FALSE(driver.findId("PopupDone")) << "the popup closed";

    // Opening again starts from the form's amount; closing it leaves the amount alone.
    ASSERT_TRUE(driver.tapId("IncExpTransactionAmountRow").isOk());
    auto popup = driver.findId("AmountView.amount");
    ASSERT_TRUE(popup);
    ASSERT_TRUE(driver.typeText("99").isOk());
    driver.pressKey(ui::Key::Escape);
    EXPECT_EQ(screen->amountText(), "$15.00");
    EXPECT_EQ(screen->amount_(), base::Decimal(15));
}

// The window test clicks the calculator's keys at fixed points of the 375 × 667 window; they
// must stay on the keys they name.
TEST_F(AddScreenAmount, TheWindowTestsClickPointsHitTheirKeys)
{
    auto row = driver.findId("IncExpTransactionAmountRow");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->convertRect(row->bounds(), nullptr).contains({ 187, 209 }));
    ASSERT_TRUE(screen->showAmountView());
    driver.pumpUntilIdle();
    struct Point {
        const char* key;
        double x, y;
    };
    for (const auto& point : { Point { "VXCalcButtonView.1", 72, 351 }, Point { "VXCalcButtonView.2", 149, 351 },
             Point { "VXCalcButtonView.+", 303, 351 } }) {
        auto key = driver.findId(point.key);
        ASSERT_TRUE(key) << point.key;
        auto frame = key->convertRect(key->bounds(), nullptr);
        EXPECT_TRUE(frame.contains({ point.x, point.y }))
            << point.key << " at " << frame.origin.x << ", " << frame.origin.y << " size " << frame.size.width << " × "
            << frame.size.height;
    }
}

} // namespace
