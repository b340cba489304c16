#include <gtest/gtest.h>

#include "RecurringScreenFixture.h"
#include "platform/gfx/Bitmap.h"
#include "recurring/AccountTransferControl.h"
#include "recurring/screens/RecurringAccTransferEditViewCtrl.h"
#include "recurring/screens/RecurringTransEditViewCtrl.h"

namespace {

using namespace recurringscreenstest;
using storetest::at;
using storetest::dec;

// Pictures of the menu, the two lists and the two editors to look at, in a light and a dark
// theme, on a phone and a tablet. Each must show the theme's screen colour at its bottom corner
// (nothing left undrawn).
class RecurringSnapshots : public RecurringScreenTest {
protected:
    explicit RecurringSnapshots(const char* device = "iPhone 6")
        : RecurringScreenTest(device)
    {
    }

    void fill()
    {
        auto bank = AccountManager().addAccountWithName("Bank", base::Clock::now(), "USD", 0);
        ASSERT_TRUE(bank);
        makeBooked(home, "Income", "Salary", "2400", "Monthly", at(2026, 1, 1, 9));
        makeBooked(home, "Expense", "Rent", "950", "Monthly", at(2026, 1, 20, 9), "1 day before");
        makeBooked(home, "Expense", "Gym", "20", "Weekly", at(2026, 1, 5, 9), "None", at(2026, 1, 15));
        ASSERT_TRUE(
            AccountTransferControl().addNewRecurringAccTransferFromAccount(home, bank, dec("100"), at(2026, 1, 5, 10),
                "Monthly", std::nullopt, "None", "Savings for the summer holiday", false, at(2026, 1, 5, 10)));
        auto ended = AccountTransferControl().addNewRecurringAccTransferFromAccount(bank, home, dec("35.5"),
            at(2025, 6, 1, 10), "Monthly", at(2025, 12, 1), "None", "Old loan", false, at(2025, 12, 1, 10));
        ASSERT_TRUE(ended);
        ended->setValue("expired", 1);
        ASSERT_TRUE(context->save().isOk());
        moveClockTo(at(2026, 3, 10, 12));
    }

    // `probe`: where to find the screen colour, in points from the bottom centre (a presented
    // sheet leaves the window's corners to the dimmed backdrop); by default the bottom-left corner.
    void snap(const std::string& name, std::optional<double> probe = std::nullopt)
    {
        ASSERT_TRUE(driver.pumpUntilIdle());
        ASSERT_TRUE(driver.snapshot(name).isOk()) << name;
        auto picture = driver.render();
        auto expected = AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_;
        auto pixel = probe
            ? picture.pixel(picture.pixelWidth() / 2, picture.pixelHeight() - int(*probe * driver.scale()))
            : picture.pixel(2, picture.pixelHeight() - 2);
        EXPECT_NEAR(pixel.r, expected.r, 0.02) << name;
        EXPECT_NEAR(pixel.g, expected.g, 0.02) << name;
        EXPECT_NEAR(pixel.b, expected.b, 0.02) << name;
    }

    void snapAll(const std::string& suffix)
    {
        showMenu();
        snap("recurring-menu-" + suffix + ".png");
        tap("Recurring Income & Expense");
        snap("recurring-list-" + suffix + ".png");
        tapId("Recurring Rent $950.00");
        snap("recurring-editor-" + suffix + ".png",
            nav->presentedViewController() ? std::optional<double>(60) : std::nullopt);
        if (auto* editor = dynamic_cast<RecurringTransEditViewCtrl*>(
                nav->presentedViewController() ? nullptr : nav->topViewController()))
            editor->close();
        else
            nav->dismissViewController(false);
        ASSERT_TRUE(driver.pumpUntilIdle());
        (void)nav->popToRootViewController(false);
        ASSERT_TRUE(driver.pumpUntilIdle());
        tap("Recurring Account Transfer");
        snap("recurring-transfers-" + suffix + ".png");
        tapId("Transfer Home Bank $100.00");
        snap("recurring-transfer-editor-" + suffix + ".png");
        window->setHidden(true);
        window.reset();
    }
};

TEST_F(RecurringSnapshots, PhoneLightAndDark)
{
    fill();
    snapAll("light");
    useTheme("Tallibo Dark");
    snapAll("dark");
}

class RecurringTabletSnapshots : public RecurringSnapshots {
protected:
    RecurringTabletSnapshots()
        : RecurringSnapshots("iPad")
    {
    }
};

TEST_F(RecurringTabletSnapshots, TabletLightAndDark)
{
    fill();
    snapAll("tablet-light");
    useTheme("Tallibo Dark");
    snapAll("tablet-dark");
}

} // namespace
