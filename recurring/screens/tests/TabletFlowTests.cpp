#include <gtest/gtest.h>

#include "RecurringScreenFixture.h"
#include "recurring/screens/RecurringTransEditViewCtrl.h"
#include "recurring/screens/RecurringTransViewCtrl.h"

namespace {

using recurringscreenstest::RecurringScreenTest;
using storetest::at;

class TabletFlow : public RecurringScreenTest {
protected:
    TabletFlow()
        : RecurringScreenTest("iPad")
    {
    }
};

// On a tablet the editor is a sheet over the list, which stays on screen under it: the list shows
// the edit once the sheet closes.
TEST_F(TabletFlow, EditorSheetClosesOntoAnUpdatedList)
{
    makeBooked(home, "Expense", "Rent", "50", "Monthly", at(2026, 1, 20, 9));
    moveClockTo(at(2026, 3, 10, 12));
    showMenu();
    tap("Recurring Income & Expense");
    auto* list = dynamic_cast<RecurringTransViewCtrl*>(nav->topViewController());
    ASSERT_TRUE(list);
    tapId("Recurring Rent $50.00");
    auto* sheet = dynamic_cast<ui::NavigationController*>(nav->presentedViewController());
    ASSERT_TRUE(sheet);
    auto* editor = dynamic_cast<RecurringTransEditViewCtrl*>(sheet->topViewController());
    ASSERT_TRUE(editor);
    editor->amountDidEntered("75");
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(editor->value(RecurringTransEditViewCtrl::Amount), "$75.00");
    tap("Back");
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_EQ(nav->topViewController(), list);
    EXPECT_TRUE(driver.findId("Recurring Rent $75.00"));
    EXPECT_FALSE(driver.findId("Recurring Rent $50.00"));
}

// A touch inside the sheet that no view took reached the backdrop and closed the sheet: a tap on
// the Amount row, the Recurring row or the sheet's blank space closed it, so the template could
// not be edited on a tablet. The sheet stays; only a tap on the dimmed backdrop closes it.
TEST_F(TabletFlow, TapsInsideTheEditorSheetKeepItOpen)
{
    auto recurring = makeBooked(home, "Expense", "Rent", "50", "Monthly", at(2026, 1, 20, 9));
    moveClockTo(at(2026, 3, 10, 12));
    showMenu();
    tap("Recurring Income & Expense");
    tapId("Recurring Rent $50.00");
    auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(
        nav->presentedViewController() ? nav->presentedViewController()->sharedController() : nullptr);
    ASSERT_TRUE(sheet);
    auto card = sheet->view()->convertRect(sheet->view()->bounds(), nullptr);

    // Blank space at the bottom of the card, below the last row.
    driver.tapAt({ card.midX(), card.maxY() - 20 });
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_EQ(nav->presentedViewController(), sheet.get()) << "a tap on the card's blank space closed it";

    // Recurring opens its picker inside the sheet; Back returns to the editor.
    tapId("Row Recurring");
    ASSERT_EQ(nav->presentedViewController(), sheet.get()) << "the Recurring row closed the sheet";
    EXPECT_NE(sheet->topViewController(), sheet->viewControllers().front().get());
    tap("Back");

    // The amount, typed on the pad of the amount screen inside the sheet.
    tapId("Row Amount");
    ASSERT_EQ(nav->presentedViewController(), sheet.get()) << "the Amount row closed the sheet";
    for (int i = 0; i < 2; ++i)
        driver.pressKey(ui::Key::Backspace);
    ASSERT_TRUE(driver.typeText("75").isOk());
    tap("Back");
    auto* editor = dynamic_cast<RecurringTransEditViewCtrl*>(sheet->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->value(RecurringTransEditViewCtrl::Amount), "$75.00");
    EXPECT_EQ(recurring->decimal("amount"), storetest::dec("75"));

    // The backdrop, outside the card, still closes it.
    driver.tapAt({ card.midX(), card.minY() / 2 });
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_FALSE(nav->presentedViewController());
}

} // namespace
