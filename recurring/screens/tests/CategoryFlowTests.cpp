#include <functional>

#include <gtest/gtest.h>

#include "platform/data/Predicate.h"

#include "RecurringScreenFixture.h"
#include "interface/categories/SelectExpCatViewController.h"
#include "interface/tests/PumpUntil.h"
#include "recurring/screens/RecurringTransEditViewCtrl.h"

namespace {

using recurringscreenstest::RecurringScreenTest;
using storetest::at;

class CategoryFlow : public RecurringScreenTest {
protected:
    void addExpenseCategory(const std::string& name)
    {
        auto row = context->insertNewObject("ExpenseCategory");
        row->setValue("name", name);
        row->setValue("category", "Home");
        row->setValue("iconIdx", 3);
        row->setValue("recordUUID", name + "-uuid");
        row->setValue("unixTimeStamp", "1700000000");
        row->setValue("modifiedTime", "1700000000");
    }

    // The lists read their names on a background queue.
    bool pumpUntil(const std::function<bool()>& done) { return interfacetest::pumpUntil(driver, done); }

    // "category" of the template's generated rows, oldest first.
    std::string categories(const std::shared_ptr<RecurringTransactions>& recurring)
    {
        return describeExpenses(
            data::Predicate::format("recurring = %@", { recurring }),
            [](const data::Object& row) { return row.text("category"); }, " ");
    }
};

TEST_F(CategoryFlow, CategoryListChangesTheOccurrencesToCome)
{
    addExpenseCategory("Rent");
    addExpenseCategory("Utilities");
    auto recurring = makeBooked(home, "Expense", "Rent", "50", "Monthly", at(2026, 1, 20, 9));
    moveClockTo(at(2026, 9, 10, 12));
    showMenu();
    tap("Recurring Income & Expense");
    tapId("Recurring Rent $50.00");
    auto* editor = dynamic_cast<RecurringTransEditViewCtrl*>(nav->topViewController());
    ASSERT_TRUE(editor);

    // Going back without another name changes nothing.
    tapId("Row Category");
    auto* list = dynamic_cast<SelectExpCatViewController*>(nav->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->selectedIncCat_value(), "Rent");
    ASSERT_TRUE(pumpUntil([&] { return !list->isLoading(); }));
    tap("Back");
    ASSERT_TRUE(pumpUntil([&] { return nav->topViewController() == editor; }));
    EXPECT_FALSE(editor->isUpdated());

    tapId("Row Category");
    list = dynamic_cast<SelectExpCatViewController*>(nav->topViewController());
    ASSERT_TRUE(list);
    ASSERT_TRUE(pumpUntil([&] { return !list->isLoading(); }));
    tap("Utilities");
    tap("Back");
    ASSERT_TRUE(pumpUntil([&] { return editor->isUpdated(); }));
    EXPECT_EQ(nav->topViewController(), editor);
    EXPECT_EQ(editor->value(RecurringTransEditViewCtrl::Category), "Utilities");
    EXPECT_EQ(recurring->text("category"), "Utilities");
    // January to August are past and stay Rent; 20 September to December become Utilities.
    EXPECT_EQ(categories(recurring), "Rent Rent Rent Rent Rent Rent Rent Rent Utilities Utilities Utilities Utilities");
    EXPECT_FALSE(context->hasChanges());
}

} // namespace
