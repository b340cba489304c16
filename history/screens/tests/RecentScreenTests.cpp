#include <string>

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "HistoryScreenSupport.h"
#include "history/RecentTransactionControl.h"
#include "history/screens/HistorySwipeTableViewCell.h"
#include "history/screens/RecentTransactionViewController.h"
#include "history/screens/RecentViewController.h"
#include "interface/CustomThemes.h"

namespace {

using historyscreentest::FakeFrame;
using historyscreentest::pumpUntil;
using historytest::HistoryTest;
using storetest::at;
using storetest::dec;

// Now is Thursday 15 January 2026 12:00. Twelve expenses a day apart up to today, an income among
// them, and one expense tomorrow that no recent list shows.
class RecentScreens : public HistoryTest {
protected:
    explicit RecentScreens(const char* device = "iPhone 6")
        : driver(device, 1)
    {
    }

    void SetUp() override
    {
        HistoryTest::SetUp();
        account->setValue("currencyCode", "USD");
        for (int day = 4; day <= 15; ++day)
            expense(std::to_string(day).c_str(), at(2026, 1, day, 9), day % 2 ? "Food" : "Rent");
        income("100", at(2026, 1, 14, 10), "Salary");
        expense("99", at(2026, 1, 16, 9), "Cinema");
        RecentTransactionControl().refreshRecentQueueForAccount(account);
        frame = std::make_shared<FakeFrame>();
        frame->account = account;
        CustomThemes::setCustomThemes();
    }

    void show(std::shared_ptr<ui::ViewController> screen)
    {
        nav = ui::NavigationController::withRootViewController(std::move(screen));
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, nav);
        window->makeKeyAndVisible();
        ASSERT_TRUE(driver.pumpUntilIdle());
    }

    // "Food $15.00; Salary $100.00; ..." from the phone list's cells.
    std::string phoneRows(RecentTransactionViewController& screen) const
    {
        std::string text;
        for (int row = 0; row < screen.tableView()->numberOfRowsInSection(0); ++row) {
            auto cell = std::dynamic_pointer_cast<HistorySwipeTableViewCell>(
                screen.tableView()->cellForRowAtIndexPath({ 0, row }));
            text += text.empty() ? "" : "; ";
            text += cell ? cell->categorYLbl()->text() + " " + cell->amountLbl()->text() : "(off screen)";
        }
        return text;
    }

    host::Driver driver;
    std::shared_ptr<FakeFrame> frame;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::Window> window;
};

TEST_F(RecentScreens, PhoneListFollowsEachChangeAndDeletesAfterAsking)
{
    auto screen = std::make_shared<RecentTransactionViewController>();
    screen->setRootViewCtrl_(frame);
    show(screen);
    ASSERT_EQ(screen->transactionsArr().size(), 10u);
    EXPECT_EQ(phoneRows(*screen).substr(0, 45), "Food $15.00; Salary $100.00; Rent $14.00; Foo");
    // A new expense shows at the list's next reading: the snapshot follows the store's saves.
    expense("7.25", at(2026, 1, 15, 11), "Coffee");
    screen->loadTableView();
    EXPECT_EQ(phoneRows(*screen).substr(0, 27), "Coffee $7.25; Food $15.00; ");
    // The store announced the save, and the list reloads once more on the main queue, as it would
    // long before a person could click. Then its delete button asks; Ok deletes the row asked about.
    driver.pumpUntilIdle();
    ASSERT_TRUE(driver.tapTag(HistorySwipeTableViewCell::kDeleteTagOffset).isOk());
    ASSERT_TRUE(driver.find("Do you want to delete the transaction"));
    ASSERT_TRUE(driver.tap("Ok").isOk());
    EXPECT_EQ(phoneRows(*screen).substr(0, 29), "Food $15.00; Salary $100.00; ");
    ASSERT_TRUE(pumpUntil(driver, [&] { return countOf("Expense") == 13; }));
    // The delete is saved off the main thread, and the list reads the recent queue again half a
    // second after the delete; on a busy machine the save can take longer than that, so the clock
    // moves on only once the queue, as read now, is full again.
    ASSERT_TRUE(pumpUntil(driver, [&] {
        auto queue = RecentTransactionControl().recentQueueForAccount(account);
        return queue && queue->getAll().size() == 10u;
    }));
    driver.advance(0.6);
    EXPECT_EQ(screen->transactionsArr().size(), 10u) << "the snapshot filled up again from the store";
    EXPECT_EQ(phoneRows(*screen).substr(0, 29), "Food $15.00; Salary $100.00; ");
}

// The phone's Recent sheet of an account without transactions used to be blank; it says there are
// none, and the message goes once there is a row.
TEST_F(RecentScreens, PhoneSheetSaysWhenThereAreNone)
{
    auto other = makeAccount("Bank", 0);
    frame->account = other;
    auto screen = std::make_shared<RecentTransactionViewController>();
    screen->setRootViewCtrl_(frame);
    show(screen);
    ASSERT_TRUE(screen->transactionsArr().empty());
    auto message = driver.find("No Recent Transactions available");
    ASSERT_TRUE(message && !message->isHidden()) << "the empty sheet says so";
    const auto shown = message->convertRect(message->bounds(), nullptr);
    EXPECT_TRUE(window->bounds().contains(shown)) << "the message lies in the window";
    ASSERT_TRUE(driver.snapshot("recent_phone_empty_light.png").isOk());

    frame->account = account;
    screen->loadTableView();
    driver.pumpUntilIdle();
    EXPECT_EQ(screen->transactionsArr().size(), 10u);
    EXPECT_TRUE(message->isHidden()) << "the message goes with the first row";
}

TEST_F(RecentScreens, TabletListShowsRowsOrSaysThereAreNone)
{
    auto screen = std::make_shared<RecentViewController>();
    screen->setRootViewCtrl_(frame);
    show(screen);
    EXPECT_EQ(screen->listContent().size(), 10u);
    EXPECT_EQ(screen->listContent().front().category(), "Food");
    ASSERT_TRUE(driver.find("$100.00"));
    ASSERT_TRUE(driver.snapshot("recent_phone_light.png").isOk());

    auto other = makeAccount("Bank", 0);
    frame->account = other;
    screen->fillTableDetails();
    driver.pumpUntilIdle();
    EXPECT_TRUE(driver.find("No Recent Transactions available"));
    EXPECT_EQ(screen->recentTableView()->numberOfRowsInSection(0), 1);
}

// The tablet's list used to redraw the copies it had read before the editor opened, so a saved
// amount still showed the old one; it reads the snapshot again, as the phone's list does.
TEST_F(RecentScreens, TabletListShowsAnEditOnceSaved)
{
    auto screen = std::make_shared<RecentViewController>();
    screen->setRootViewCtrl_(frame);
    show(screen);
    ASSERT_TRUE(driver.find("$15.00"));
    ASSERT_TRUE(driver.tapView(screen->recentTableView()->cellForRowAtIndexPath({ 0, 0 })).isOk());
    ASSERT_TRUE(screen->selectedRow());
    // What the editor's save does: the row changes in the store and the snapshot is rebuilt.
    auto edited = screen->selectedRow()->object();
    ASSERT_TRUE(edited);
    edited->setValue("amount", dec("99.99"));
    ASSERT_TRUE(context->save().isOk());
    RecentTransactionControl().refreshRecentQueueForAccount(account);
    screen->didUpdateCompleted();
    driver.pumpUntilIdle();
    EXPECT_TRUE(driver.find("$99.99")) << "the edited amount is shown";
    EXPECT_FALSE(driver.find("$15.00")) << "the old amount is gone";
    EXPECT_EQ(screen->listContent().front().amount(), dec("99.99"));
}

// A tapped row of the tablet list goes to the opener with the transaction it shows; the editor's
// delete then asks and deletes that row.
TEST_F(RecentScreens, TabletRowOpensTheEditorThroughTheDelegate)
{
    struct Opener : RecentViewControllerDelegate {
        void recentViewControllerOpenRow(
            RecentViewController&, const HistoryRow& row, const ui::Rect& rect, bool isExpense) override
        {
            opened.push_back(row.category() + (isExpense ? " expense" : " income"));
            lastRect = rect;
        }
        std::vector<std::string> opened;
        ui::Rect lastRect;
    };
    auto opener = std::make_shared<Opener>();
    auto screen = std::make_shared<RecentViewController>();
    screen->setRootViewCtrl_(frame);
    screen->setDelegate(opener);
    show(screen);
    ASSERT_TRUE(driver.tapView(screen->recentTableView()->cellForRowAtIndexPath({ 0, 1 })).isOk());
    ASSERT_EQ(opener->opened, (std::vector<std::string> { "Salary income" }));
    EXPECT_EQ(opener->lastRect.origin.x, 20);
    screen->didDeleteTapped();
    driver.advance(1);
    ASSERT_TRUE(driver.find("Do you want to delete the transaction"));
    auto tapped = driver.tap("Ok");
    ASSERT_TRUE(tapped.isOk()) << tapped.message();
    ASSERT_TRUE(pumpUntil(driver, [&] { return countOf("Income") == 0; })) << "the salary, not the row now second";
    EXPECT_EQ(countOf("Expense"), 13);
}

// Used to go wrong: the tablet list dropped a row whose deletion the store had rolled back, and
// said nothing. It now tells the failure with its reason and shows the row again.
TEST_F(RecentScreens, TabletListTellsAFailedDeletionAndKeepsTheRow)
{
    auto screen = std::make_shared<RecentViewController>();
    screen->setRootViewCtrl_(frame);
    show(screen);
    ASSERT_TRUE(driver.tapView(screen->recentTableView()->cellForRowAtIndexPath({ 0, 1 })).isOk());
    ASSERT_EQ(screen->listContent().at(1).category(), "Salary");
    poisonNextSave();
    screen->didDeleteTapped();
    driver.advance(1);
    ASSERT_TRUE(driver.tap("Ok").isOk());
    ASSERT_TRUE(pumpUntil(driver, [&] {
        return driver.find("The transaction could not be deleted. Please try again.") != nullptr;
    })) << "the failure was not told";
    EXPECT_FALSE(driver.find("cannot save: Poison.mustBeSet is required but not set")) << "the log's text is shown";
    EXPECT_EQ(countOf("Income"), 1u);
    ASSERT_EQ(screen->listContent().size(), 10u) << "the row is back";
    EXPECT_EQ(screen->listContent().at(1).category(), "Salary");
    ASSERT_TRUE(driver.tap("Ok").isOk());
}

} // namespace
