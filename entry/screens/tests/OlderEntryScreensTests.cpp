#include <atomic>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/NotificationCenter.h"
#include "platform/data/Context.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include "entry/screens/forms/IncomeExpenseView.h"
#include "entry/screens/pushed/ExpenseEditViewCtrl.h"
#include "entry/screens/pushed/NewExpenseViewCtrl.h"
#include "entry/screens/pushed/NewIncomeViewCtrl.h"
#include "entry/screens/tests/EntryFormFixture.h"
#include "interface/AppSettingManager.h"
#include "store/IncomeCategoryControl.h"
#include "store/IncomeExpDBInterface.h"

namespace {

class Told : public IncomeExpenseViewDelegate {
public:
    void didCompleteIncomeExpense() override { ++calls; }
    int calls = 0;
};

class OlderScreensTest : public entrytest::EntryFormTest {
protected:
    // Presents the screen in a navigation controller over a plain root, as a host would.
    void present(const std::shared_ptr<PushedTransactionViewCtrl>& screen)
    {
        root = std::make_shared<ui::ViewController>();
        show(root);
        screen->setRootViewCtrl_(frame);
        nav = std::make_shared<ui::NavigationController>();
        nav->setViewControllers({ screen }, false);
        root->presentViewController(nav, false);
        ASSERT_TRUE(driver.pumpUntilIdle());
    }

    bool isPresented() const { return root->presentedViewController() != nullptr; }

    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ui::NavigationController> nav;
};

// The popup variant of the add screen: the switch swaps the forms without carrying the amount;
// Done saves through the shown form, tells the delegate once and closes.
TEST_F(OlderScreensTest, TheNewTransactionPopupSavesTheShownForm)
{
    show(std::make_shared<ui::ViewController>());
    auto popup = IncomeExpenseView::create(window->bounds(), frame, "ignored", false, {});
    auto told = std::make_shared<Told>();
    popup->setDelegate_(told);
    window->presentOverlay(popup);
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(popup->title(), "New Expense");
    EXPECT_FALSE(popup->isSaveEnabled());
    popup->visibleForm().didAmountEntered(base::Decimal(30));
    EXPECT_TRUE(popup->isSaveEnabled());
    ASSERT_TRUE(driver.tapId("HeaderView.switch").isOk());
    EXPECT_EQ(popup->title(), "New Income");
    EXPECT_EQ(popup->visibleForm().amount_(), base::Decimal()) << "each form keeps its own amount";
    popup->doneButtonTapped();
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_TRUE(driver.find(entryform::amountRefusedMessage()));
    EXPECT_TRUE(popup->window());
    ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());
    popup->visibleForm().didAmountEntered(base::Decimal(70));
    ASSERT_TRUE(driver.tapId("IncomeExpenseDone").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(told->calls, 1);
    EXPECT_FALSE(popup->window());
    ASSERT_EQ(rows("Income").size(), 1u);
    EXPECT_EQ(rows("Income")[0]->decimal("amount"), base::Decimal(70));
    EXPECT_EQ(rows("Expense").size(), 0u);
}

// The older new-expense screen: "Back" saves what the pushed pickers answered; a "Bi-Monthly"
// repetition off the 1st and 15th stores only its template; an untouched amount stores nothing.
TEST_F(OlderScreensTest, TheOlderNewScreenSavesOnBack)
{
    struct Case {
        const char* recurringType;
        int day;
        std::size_t expenses;
        std::size_t templates;
    };
    for (const auto& test : { Case { "None", 10, 1, 0 }, Case { "Bi-Monthly", 10, 0, 1 },
             Case { "Bi-Monthly", 15, 1, 1 }, Case { "Weekly", 10, 1, 1 } }) {
        SCOPED_TRACE(std::string(test.recurringType) + " on the " + std::to_string(test.day));
        auto before = rows("Expense").size();
        auto templatesBefore = rows("RecurringTransactions").size();
        auto screen = std::make_shared<NewExpenseViewCtrl>();
        present(screen);
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 6);
        screen->amountDidEntered("12.5");
        screen->dateDidSelected(storetest::at(2026, 3, test.day, 9));
        screen->repeatTypeDidSelected(storetest::repeatType(test.recurringType));
        screen->commentDidEntered("older");
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), std::string(test.recurringType) == "None" ? 6 : 7);
        screen->backButtonTapped();
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_FALSE(isPresented());
        EXPECT_EQ(rows("Expense").size() - before, test.expenses);
        EXPECT_EQ(rows("RecurringTransactions").size() - templatesBefore, test.templates);
    }
    auto untouched = std::make_shared<NewExpenseViewCtrl>();
    present(untouched);
    auto before = rows("Expense").size();
    untouched->backButtonTapped();
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_FALSE(isPresented());
    EXPECT_EQ(rows("Expense").size(), before);
}

// A negative amount is refused with a message and the screen stays with what was typed.
TEST_F(OlderScreensTest, TheOlderNewScreenRefusesANegativeAmount)
{
    auto screen = std::make_shared<NewIncomeViewCtrl>();
    present(screen);
    screen->amountDidEntered("-4");
    screen->backButtonTapped();
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_TRUE(driver.find(entryform::amountRefusedMessage()));
    EXPECT_TRUE(isPresented());
    EXPECT_EQ(screen->amount(), base::Decimal(-4));
    EXPECT_EQ(rows("Income").size(), 0u);
    ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());
}

// With every category deleted the older screen stored an income without a category; it now
// refuses with the message that points to the category list and keeps what was typed.
TEST_F(OlderScreensTest, TheOlderNewScreenRefusesATransactionWithoutACategory)
{
    for (const char* name : { "Salary", "Bonus" })
        ASSERT_TRUE(IncomeCategoryControl().deleteCategory(name).isOk()) << name;
    auto screen = std::make_shared<NewIncomeViewCtrl>();
    present(screen);
    screen->amountDidEntered("4");
    screen->backButtonTapped();
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_TRUE(driver.find(entryform::categoryMissingMessage()));
    EXPECT_TRUE(isPresented());
    EXPECT_EQ(screen->amount(), base::Decimal(4));
    EXPECT_EQ(rows("Income").size(), 0u);
    ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());
}

// A date moved past the repetition's end stored an expense whose template ended before it
// started. "Back" now refuses it with the warning the end-date picker gives, storing nothing, and
// saves once the repetition runs forever.
TEST_F(OlderScreensTest, TheOlderNewScreenRefusesARepetitionEndingBeforeItsStart)
{
    auto screen = std::make_shared<NewExpenseViewCtrl>();
    present(screen);
    screen->amountDidEntered("12.5");
    screen->repeatTypeDidSelected(RepeatType::Monthly);
    screen->recurringEndDateDidSelected(storetest::at(2026, 3, 20, 9), false);
    screen->dateDidSelected(storetest::at(2026, 3, 25, 9));
    screen->backButtonTapped();
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_TRUE(driver.find(entryform::endDateWarningMessage()));
    EXPECT_TRUE(isPresented());
    EXPECT_EQ(rows("Expense").size(), 0u);
    EXPECT_EQ(rows("RecurringTransactions").size(), 0u);
    ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());

    screen->recurringEndDateDidSelected(storetest::at(2026, 3, 20, 9), true);
    screen->backButtonTapped();
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_FALSE(isPresented());
    EXPECT_EQ(rows("Expense").size(), 1u);
    EXPECT_EQ(rows("RecurringTransactions").size(), 1u);
}

// The older edit screen let the edit refuse an end before the date, then picked its message by
// the text of the edit's error and showed it without a title. It now refuses through the draft,
// with the "Warning" alert every other form shows, and writes nothing.
TEST_F(OlderScreensTest, TheOlderEditScreenRefusesARepetitionEndingBeforeItsDate)
{
    ExpenseData record;
    record.accounts_ = home;
    record.amount_ = base::Decimal(10);
    record.category_ = "Food";
    record.date_ = storetest::at(2026, 3, 13, 9);
    record.lastRecurringDate_ = record.date_;
    ASSERT_TRUE(IncomeExpDBInterface().saveExpense(record));
    auto row = rows("Expense").front();

    auto screen = std::make_shared<ExpenseEditViewCtrl>(row);
    present(screen);
    screen->repeatTypeDidSelected(RepeatType::Monthly);
    screen->recurringEndDateDidSelected(storetest::at(2026, 3, 20, 9), false);
    screen->dateDidSelected(storetest::at(2026, 3, 25, 9));
    screen->backButtonTapped();
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_TRUE(driver.find(base::L("Warning")));
    EXPECT_TRUE(driver.find(entryform::endDateWarningMessage()));
    EXPECT_TRUE(isPresented());
    EXPECT_EQ(row->date("date"), storetest::at(2026, 3, 13, 9));
    EXPECT_EQ(rows("RecurringTransactions").size(), 0u);
    ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());
}

// The older edit screen writes its changes on "Back" in one save, and Delete asks first.
TEST_F(OlderScreensTest, TheOlderEditScreenWritesOnBackAndDeletesAfterAsking)
{
    ExpenseData record;
    record.accounts_ = home;
    record.amount_ = base::Decimal(10);
    record.category_ = "Food";
    record.date_ = storetest::at(2026, 3, 13, 9);
    record.lastRecurringDate_ = record.date_;
    ASSERT_TRUE(IncomeExpDBInterface().saveExpense(record));
    auto row = rows("Expense").front();

    auto screen = std::make_shared<ExpenseEditViewCtrl>(row);
    present(screen);
    EXPECT_EQ(screen->title(), "Expense - Edit");
    EXPECT_EQ(screen->tableView()->numberOfSections(), 3);
    screen->amountDidEntered("25");
    screen->categoryDidSelected("Rent");
    EXPECT_EQ(row->decimal("amount"), base::Decimal(10)) << "nothing is written before Back";
    screen->backButtonTapped();
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(row->decimal("amount"), base::Decimal(25));
    EXPECT_EQ(row->text("category"), "Rent");
    EXPECT_EQ(home->decimal("totalExpense"), base::Decimal(25)) << "the account's total follows";

    screen = std::make_shared<ExpenseEditViewCtrl>(row);
    present(screen);
    ASSERT_TRUE(driver.tapId("PushedTransaction.Delete").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_TRUE(driver.tap(base::L("Cancel")).isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_FALSE(row->isDeleted());
    // The delete used to be saved on the window's thread, whose commit waits for the disk: it is
    // saved on a worker, and the screen leaves once it is.
    std::atomic<int> savedOnWindowsThread { 0 };
    std::atomic<int> savedElsewhere { 0 };
    auto observation = base::NotificationCenter::defaultCenter().addObserver(data::Context::kDidSaveNotification,
        [&](const base::Notification&) { ++(base::Dispatch::isMainThread() ? savedOnWindowsThread : savedElsewhere); });
    ASSERT_TRUE(driver.tapId("PushedTransaction.Delete").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_TRUE(driver.tap(base::L("Ok")).isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_TRUE(row->isDeleted());
    EXPECT_FALSE(isPresented());
    EXPECT_EQ(savedOnWindowsThread.load(), 0) << "the delete was saved on the window's thread";
    EXPECT_EQ(savedElsewhere.load(), 1);
}

} // namespace
