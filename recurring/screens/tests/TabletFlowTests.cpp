#include <gtest/gtest.h>

#include "RecurringScreenFixture.h"
#include "recurring/screens/RecurringTransEditViewCtrl.h"
#include "recurring/screens/RecurringTransViewCtrl.h"

namespace {

using namespace recurringscreenstest;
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

} // namespace
