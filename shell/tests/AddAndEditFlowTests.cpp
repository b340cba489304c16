#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/data/FetchRequest.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include "entry/screens/forms/EditIncomeExpenseView.h"
#include "entry/screens/forms/IncExpTransactionViewController.h"
#include "entry/screens/popups/EntryPickers.h"
#include "history/RecentTransList.h"
#include "history/RecentTransactionControl.h"
#include "history/VlxCQueue.h"
#include "history/screens/HistoryViewController.h"
#include "recurring/screens/SelectRecurringTypeView.h"
#include "shell/tests/ShellLaunchFixture.h"
#include "store/StoreContext.h"
#include "store/StoreEvents.h"
#include "store/tests/RepeatTypeText.h"

namespace {

// Where the window test clicks in the repeat popup: the row below the chosen one.
constexpr double kRepeatNextRowY = 420;

// The app launched headless on a phone, as the desktop runner starts it.
class AddAndEditFlowTest : public ShellLaunchTest {
protected:
    void SetUp() override
    {
        ShellLaunchTest::SetUp();
        launch("iPhone 6");
        waitForBackgroundWork();
    }

    void forgetOwnState() override { EntryPickers::setInstance(nullptr); }

    std::vector<std::shared_ptr<data::Object>> rows(const char* entity)
    {
        data::FetchRequest request { entity };
        base::Status error;
        return StoreContext::get()->executeFetchEx(request, error);
    }

    std::vector<std::shared_ptr<data::Object>> rowsUpTo(const char* entity, base::Date date)
    {
        std::vector<std::shared_ptr<data::Object>> found;
        for (const auto& row : rows(entity)) {
            if (!(row->date("date") > date))
                found.push_back(row);
        }
        return found;
    }

    // Taps the row or cell showing `text` once a background load (History's, the category
    // picker's) has put it on screen.
    void tapShown(const std::string& text)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!driver->find(text) && std::chrono::steady_clock::now() < deadline) {
            driver->pumpUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The row's label passes the touch to its cell.
        auto label = driver->find(text);
        ASSERT_TRUE(label) << text;
        auto rect = label->convertRect(label->bounds(), nullptr);
        auto origin = label->window()->frame().origin;
        driver->tapAt(
            { origin.x + rect.origin.x + rect.size.width / 2, origin.y + rect.origin.y + rect.size.height / 2 });
        driver->pumpUntilIdle();
    }

    void tap(const std::string& id)
    {
        auto status = driver->tapId(id);
        ASSERT_TRUE(status.isOk()) << id << ": " << status.message();
        driver->pumpUntilIdle();
    }

    // The front-most view of that class in the key window.
    template <typename View> std::shared_ptr<View> frontMost()
    {
        auto* window = root().view()->window();
        if (!window)
            return nullptr;
        auto views = window->subviews();
        for (auto view = views.rbegin(); view != views.rend(); ++view) {
            if (auto found = std::dynamic_pointer_cast<View>(*view))
                return found;
        }
        return nullptr;
    }

    // Picks a row of a picker by tapping the row next to the selected one until it is selected.
    void pickRow(ui::PickerView& picker, int row)
    {
        for (int step = 0; step < 20 && picker.selectedRowInComponent(0) != row; ++step) {
            int current = picker.selectedRowInComponent(0);
            int next = current + (row > current ? 1 : -1);
            auto rect = picker.convertRect(picker.rowRect(next, 0), nullptr);
            auto origin = picker.window()->frame().origin;
            driver->tapAt(
                { origin.x + rect.origin.x + rect.size.width / 2, origin.y + rect.origin.y + rect.size.height / 2 });
        }
        ASSERT_EQ(picker.selectedRowInComponent(0), row);
    }

    // Types an amount on the decimal keypad of the open amount popup, after clearing it.
    void typeAmount(const std::string& digits)
    {
        for (int i = 0; i < 8; ++i)
            tap("VXDeciBoardView.backspace");
        for (char digit : digits)
            tap(digit == '.' ? std::string("VXDeciBoardView.point") : std::string("VXDeciBoardView.") + digit);
        tap("PopupDone");
    }
};

// Add: 12.50 on the keypad, a category, Monthly, Done: one expense with its template, the
// change announced by the store (the save, and then the recurring pass its completion runs: one
// announcement or more, as the pass books in slices of a few milliseconds each), the row in the
// recent queue. Edit to 15 and close: unchanged. Edit and Done: changed.
TEST_F(AddAndEditFlowTest, AddThenEditAnExpense)
{
    int completions = 0;
    auto observation = base::NotificationCenter::defaultCenter().addObserver(
        StoreEvents::kStoreDidChangeNotificationName, [&completions](const base::Notification&) { ++completions; });

    auto bounds = ui::Screen::main().bounds();
    driver->tapAt({ bounds.size.width / 2, bounds.size.height - 20 });
    driver->pumpUntilIdle();
    auto* screen = dynamic_cast<IncExpTransactionViewController*>(root().presentedViewController());
    ASSERT_TRUE(screen);
    tap("IncExpTransactionAmountRow");
    typeAmount("12.50");
    // The category picker: "Watch" of the group "Accessories"; it closes itself a moment after the tap.
    tap("ExpenseTableView.Category");
    tapShown("Watch");
    driver->advance(1);
    EXPECT_EQ(screen->visibleForm().selectedCategory(), "Watch");
    tap("ExpenseTableView.Recurring");
    auto repeat = frontMost<SelectRecurringTypeView>();
    ASSERT_TRUE(repeat);
    pickRow(repeat->pickerView(), 5);
    tap("PopupDone");
    EXPECT_EQ(screen->visibleForm().detailText(EntryTableView::Row::Recurring), "Monthly");
    tap("IncExpTransactionDone");
    waitForBackgroundWork();

    EXPECT_FALSE(root().presentedViewController());
    EXPECT_GE(completions, 2);
    // One expense today; the recurring pass the completion runs books the template's later months.
    auto expenses = rowsUpTo("Expense", base::Clock::now());
    ASSERT_EQ(expenses.size(), 1u);
    auto row = expenses[0];
    for (const auto& later : rows("Expense"))
        EXPECT_EQ(later->object("recurring"), row->object("recurring"));
    EXPECT_EQ(row->decimal("amount"), base::Decimal::fromString("12.50").value());
    EXPECT_EQ(row->text("category"), "Watch");
    auto templates = rows("RecurringTransactions");
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates[0]->text("recurringType"), "Monthly");
    EXPECT_EQ(row->object("recurring"), templates[0]);
    auto queue = RecentTransactionControl().recentQueueForAccount(root().defaultAccount());
    ASSERT_TRUE(queue);
    auto recent = queue->getAll();
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(recent.front(), row);

    // Edit to 15 and close: nothing changes.
    // History shows the month up to the present moment; the row was saved at it.
    base::Clock::set(base::Clock::now().dateByAddingTimeInterval(1));
    root().tabBarController()->setSelectedIndex(1);
    driver->pumpUntilIdle();
    waitForBackgroundWork();
    auto history = std::dynamic_pointer_cast<HistoryViewController>(root().tabBarController()->viewControllers()[1]);
    ASSERT_TRUE(history);
    tapShown("Watch");
    driver->pumpUntilIdle();
    auto editor = frontMost<EditIncomeExpenseView>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), "Edit Expense");
    tap("EditExpenseTableView.Amount");
    typeAmount("15");
    tap("PopupTitleClose");
    EXPECT_FALSE(editor->window());
    EXPECT_EQ(row->decimal("amount"), base::Decimal::fromString("12.50").value());

    // Edit and Done: changed, the template kept.
    tapShown("Watch");
    driver->pumpUntilIdle();
    editor = frontMost<EditIncomeExpenseView>();
    ASSERT_TRUE(editor);
    tap("EditExpenseTableView.Amount");
    typeAmount("15");
    tap("EditIncomeExpenseDone");
    waitForBackgroundWork();
    EXPECT_FALSE(editor->window());
    EXPECT_EQ(row->decimal("amount"), base::Decimal(15));
    EXPECT_EQ(rows("RecurringTransactions").size(), 1u);
    EXPECT_EQ(rowsUpTo("Expense", base::Clock::now()).size(), 1u);
}

// The window test clicks fixed points of the 375 × 667 window: the Amount and Recurring rows, the
// repeat popup's row below the selected one (each click moves the choice down one row), and the
// add screen's Done. They must stay on what they name.
TEST_F(AddAndEditFlowTest, TheWindowTestsClickPointsHitTheirTargets)
{
    auto bounds = ui::Screen::main().bounds();
    driver->tapAt({ bounds.size.width / 2, bounds.size.height - 20 });
    driver->pumpUntilIdle();
    auto contains = [this](const std::string& id, ui::Point point) {
        auto view = driver->findId(id);
        return view && view->convertRect(view->bounds(), nullptr).contains(point);
    };
    EXPECT_TRUE(contains("IncExpTransactionAmountRow", { 187, 209 }));
    EXPECT_TRUE(contains("ExpenseTableView.Recurring", { 187, 359 }));
    tap("ExpenseTableView.Recurring");
    auto repeat = frontMost<SelectRecurringTypeView>();
    ASSERT_TRUE(repeat);
    auto& picker = repeat->pickerView();
    for (int row = 1; row <= 5; ++row) {
        auto next = picker.convertRect(picker.rowRect(row, 0), nullptr);
        EXPECT_TRUE(next.contains({ 187, kRepeatNextRowY }))
            << "row " << row << " at " << next.origin.y << " height " << next.size.height;
        driver->tapAt({ 187, kRepeatNextRowY });
        driver->pumpUntilIdle();
        EXPECT_EQ(picker.selectedRowInComponent(0), row);
    }
    EXPECT_EQ(repeat->selectedRecurringType(), "Monthly");
    driver->pressKey(ui::Key::Return);
    driver->pumpUntilIdle();
    EXPECT_FALSE(repeat->window());
    auto* screen = dynamic_cast<IncExpTransactionViewController*>(root().presentedViewController());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->visibleForm().recurring(), RepeatType::Monthly);
    screen->visibleForm().didAmountEntered(base::Decimal(1));
    EXPECT_TRUE(contains("IncExpTransactionDone", { 187, 625 }));
}

} // namespace
