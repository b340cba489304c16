#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/data/testing/HeldCommits.h"
#include "platform/ui/Button.h"
#include "platform/ui/CountingLabel.h"
#include "platform/ui/DrawCounts.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include "HistoryScreenSupport.h"
#include "accounts/AccountReordering.h"
#include "history/DashboardAccountSettings.h"
#include "history/DashboardPanelReader.h"
#include "history/RecentTransactionControl.h"
#include "history/screens/AccountBalanceView.h"
#include "history/screens/AccountTableFilterView.h"
#include "history/screens/AccountsScrollView.h"
#include "history/screens/DashboardHomeViewCtrl.h"
#include "history/screens/DashboardTableView.h"
#include "history/screens/DashboardTableViewCell.h"
#include "history/screens/DashboardTopListOpener.h"
#include "history/screens/RecentTransactionViewController.h"
#include "interface/AppCentral.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/NavBarTitleLabel.h"
#include "interface/ScreenDestinations.h"
#include "store/AccountManager.h"

namespace {

using historyscreentest::FakeFrame;
using historytest::HistoryTest;
using storetest::at;

// The app frame as the dashboard sees it: the default account is read back from the store each
// time the screen settles it, as the root controller does.
class DashboardFrame : public FakeFrame {
public:
    void processDefaultAccount() override
    {
        ++settled;
        account = AccountManager().getDefaultAccount();
    }
    int settled = 0;
};

class RecordingOpener : public DashboardTopListOpener {
public:
    void openTopList(ui::ViewController&, bool isCategory, base::Date date, int filterType,
        const std::shared_ptr<base::NumberFormatter>&, const std::vector<HomeViewData>& list) override
    {
        opened.push_back({ isCategory, date, filterType, list.size() });
    }
    struct Opening {
        bool isCategory;
        base::Date date;
        int filterType;
        std::size_t items;
    };
    std::vector<Opening> opened;
};

// Now is Thursday 15 January 2026 12:00. "Cash" (the default) has a salary and expenses in
// January, December and November; "Bank" has one expense in January.
class DashboardScreen : public HistoryTest {
protected:
    explicit DashboardScreen(const char* device = "iPhone 6")
        : driver(device, 1)
    {
    }

    void SetUp() override
    {
        HistoryTest::SetUp();
        base::Clock::set(at(2026, 1, 15, 12));
        account->setValue("currencyCode", "USD");
        bank = makeAccount("Bank");
        bank->setValue("currencyCode", "USD");
        income("1000", at(2026, 1, 2, 9), "Salary");
        expense("12.50", at(2026, 1, 15, 9), "Food");
        expense("30", at(2026, 1, 10, 19), "Food");
        expense("800", at(2026, 1, 3, 10), "Rent");
        expense("20", at(2025, 12, 20, 15), "Books");
        expense("40", at(2025, 12, 5, 12), "Food");
        expense("300", at(2025, 11, 11, 8), "Travel");
        expense("60", at(2026, 1, 12, 8), "Fuel", bank);
        ASSERT_TRUE(AccountManager().updateAccountBalance().isOk());
        ASSERT_TRUE(AccountReordering().setAccountOrderForAllAccounts().isOk());
        frame = std::make_shared<DashboardFrame>();
        frame->account = account;
        AppCentral::instance().setRootViewCtrl(frame);
        AppSettingManager::setShowDashboard("DashboardViewType");
    }

    void TearDown() override
    {
        DashboardTableView::setTopListOpener(nullptr);
        HistoryTest::TearDown();
    }

    void show()
    {
        CustomThemes::setCustomThemes();
        screen = std::make_shared<DashboardHomeViewCtrl>();
        screen->setRootViewCtrl_(frame);
        nav = ui::NavigationController::withRootViewController(screen);
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, nav);
        window->makeKeyAndVisible();
        AppCentral::instance().setMainWindow(window);
        ASSERT_TRUE(driver.pumpUntilIdle());
    }

    // "Jan 2026 | Rent $800.00, Food $42.50 | Rent $800.00, Food $30.00, Food $12.50", or the
    // no-data text in place of the lists; once the lists asked for are read (off the main thread).
    std::string panel()
    {
        EXPECT_TRUE(historyscreentest::pumpUntil(driver, [&] { return !screen->isReadingPanel(); }));
        auto& table = *screen->accountTableView();
        std::string text = table.dateLabel()->text() + " | ";
        if (table.tableContainerView()->isHidden())
            return text + table.noDataLabel()->text();
        auto rows = [](const ui::TableView& list) {
            std::string shown;
            for (int row = 0; row < list.numberOfRowsInSection(0); ++row) {
                auto cell = std::dynamic_pointer_cast<DashboardTableViewCell>(list.cellForRowAtIndexPath({ 0, row }));
                if (!cell)
                    return shown + "<row " + std::to_string(row) + " not shown>";
                shown += (shown.empty() ? "" : ", ") + cell->accessibilityLabel() + " " + cell->label()->text();
            }
            return shown;
        };
        return text + rows(*table.topExpCategoryTableView()) + " | " + rows(*table.topExpensesTableView());
    }

    std::string cardText(int page) const
    {
        auto* card = screen->accScrollVIew()->card(page);
        return card ? card->accountBalanceLabel()->text() : "<no card>";
    }

    std::optional<DashboardAccountDate> stored(const std::shared_ptr<AccountRecord>& owner) const
    {
        return DashboardAccountSettings().getAccount(owner->text("accountId"));
    }

    void chooseKind(const char* kind)
    {
        ASSERT_TRUE(driver.tapId("dashboard.period").isOk());
        ASSERT_TRUE(driver.tap(kind).isOk());
        driver.advance(1.5);
    }

    void swipeCardsTo(int page)
    {
        auto& cards = *screen->accScrollVIew()->accountBalScrollView();
        cards.setContentOffset({ cards.frame().size.width * page, 0 });
        driver.pumpUntilIdle();
    }

    host::Driver driver;
    std::shared_ptr<AccountRecord> bank;
    std::shared_ptr<DashboardFrame> frame;
    std::shared_ptr<DashboardHomeViewCtrl> screen;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::Window> window;
};

TEST_F(DashboardScreen, ShowsTheBalanceAndTopListsOfEachPeriodAndStepsThroughThem)
{
    auto opener = std::make_shared<RecordingOpener>();
    DashboardTableView::setTopListOpener(opener);
    show();
    const auto& cards = screen->accScrollVIew()->accountViewList();
    ASSERT_EQ(cards.size(), 2u);
    const int cash = cards[0] == account ? 0 : 1;
    EXPECT_EQ(screen->accScrollVIew()->accountIdx(), cash) << "the strip opens on the default account";
    EXPECT_EQ(cardText(cash), "-$202.50");
    EXPECT_EQ(cardText(1 - cash), "-$60.00");
    EXPECT_EQ(screen->viewTitle()->text(), "Cash");

    struct Step {
        const char* action; // "previous", "next", or a kind to choose
        const char* panel;
        bool nextEnabled;
    };
    const Step steps[] = {
        { "", "Jan 2026 | Rent $800.00, Food $42.50 | Rent $800.00, Food $30.00, Food $12.50", false },
        { "previous", "Dec 2025 | Food $40.00, Books $20.00 | Food $40.00, Books $20.00", true },
        // A new kind keeps the date stepped to: the day shown is 15 December, not today.
        { "Day", "15-Dec-2025 | No expenses in this period", true },
        { "Year", "2025 | Travel $300.00, Food $40.00, Books $20.00 | Travel $300.00, Food $40.00, Books $20.00",
            true },
        { "next", "2026 | Rent $800.00, Food $42.50 | Rent $800.00, Food $30.00, Food $12.50", false },
        { "Month", "Dec 2026 | No expenses in this period", false },
        { "previous", "Nov 2026 | No expenses in this period", false },
    };
    for (const auto& step : steps) {
        const std::string action = step.action;
        if (action == "previous")
            ASSERT_TRUE(driver.tapId("dashboard.previous").isOk());
        else if (action == "next")
            ASSERT_TRUE(driver.tapId("dashboard.next").isOk());
        else if (!action.empty())
            chooseKind(step.action);
        EXPECT_EQ(panel(), step.panel) << action;
        EXPECT_EQ(screen->accountTableView()->nextDateBtn()->isEnabled(), step.nextEnabled) << action;
        EXPECT_TRUE(screen->accountTableView()->previousDateButton()->isEnabled()) << action;
        // What is shown is what the account remembers.
        const auto record = stored(account);
        ASSERT_TRUE(record) << action;
        EXPECT_EQ(record->filterType_, screen->accountTableView()->filterType()) << action;
        EXPECT_EQ(record->date_, screen->accountTableView()->selectedDate()) << action;
    }

    // Back to this month; a tap on a row opens the whole list of its table.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(driver.tapId("dashboard.previous").isOk());
    EXPECT_EQ(panel(), "Jan 2026 | Rent $800.00, Food $42.50 | Rent $800.00, Food $30.00, Food $12.50");
    ASSERT_TRUE(
        driver.tapView(screen->accountTableView()->topExpCategoryTableView()->cellForRowAtIndexPath({ 0, 1 })).isOk());
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_TRUE(opener->opened[0].isCategory);
    EXPECT_EQ(opener->opened[0].filterType, 1);
    EXPECT_EQ(opener->opened[0].items, 2u);
    EXPECT_EQ(opener->opened[0].date, at(2026, 1, 15, 12)) << "stepped back from the 15th of December 2026";
}

// With the year running April to March the panel's caption names the financial year shown and
// "next" waits until the following one has begun.
TEST_F(DashboardScreen, TheFinancialYearIsCaptionedAndSteppedAsShown)
{
    base::Defaults::standard().setBool(true, "FinancialYearStatus");
    show();
    chooseKind("Year");
    EXPECT_EQ(panel(),
        "April, 2025 to March, 2026 | Rent $800.00, Travel $300.00, Food $82.50, Books $20.00 | "
        "Rent $800.00, Travel $300.00, Food $40.00, Food $30.00, Books $20.00, Food $12.50");
    EXPECT_FALSE(screen->accountTableView()->nextDateBtn()->isEnabled());
    ASSERT_TRUE(driver.tapId("dashboard.previous").isOk());
    EXPECT_EQ(panel(), "April, 2024 to March, 2025 | No expenses in this period");
    EXPECT_TRUE(screen->accountTableView()->nextDateBtn()->isEnabled());
}

TEST_F(DashboardScreen, ShortTablesShowEightRowsAndOpenTheWholeList)
{
    for (int i = 1; i <= 12; ++i)
        expense("1", at(2026, 1, 14, 8), ("Cat" + std::to_string(i)).c_str());
    ASSERT_TRUE(AccountManager().updateAccountBalance().isOk());
    auto opener = std::make_shared<RecordingOpener>();
    DashboardTableView::setTopListOpener(opener);
    show();
    auto& table = *screen->accountTableView();
    EXPECT_EQ(table.topCatList().size(), 14u);
    EXPECT_EQ(table.topExpCategoryTableView()->numberOfRowsInSection(0), 8);
    EXPECT_EQ(table.topExpensesTableView()->numberOfRowsInSection(0), 8);
    ASSERT_TRUE(driver.tap("Rent").isOk());
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0].items, 15u) << "the expense list, not only its first eight";
}

// A settled card used to save its account as the default on the window's thread, whose commit
// waits for the disk. It is saved on a worker. (The commit is not held: the panel's answer, read on
// a worker at the same time, reads the account on the window's thread, and whether it comes
// during the commit depends on which worker takes the store first.)
TEST_F(DashboardScreen, ASettledCardSavesTheDefaultOffTheWindowsThread)
{
    show();
    auto& strip = *screen->accScrollVIew();
    const int other = 1 - strip.accountIdx();
    {
        data::testing::HeldCommits commits(context, data::testing::HeldCommits::Hold::None);
        strip.scrollViewWillBeginDragging(*strip.accountBalScrollView());
        swipeCardsTo(other);
        strip.scrollViewDidEndDecelerating(*strip.accountBalScrollView());
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_EQ(commits.onWindowsThread(), 0) << "the default was saved on the window's thread";
        EXPECT_GT(commits.offWindowsThread(), 0) << "nothing was saved: the case shows nothing";
    }
    EXPECT_EQ(bank->integer("isDefault"), 1);
    EXPECT_EQ(account->integer("isDefault"), 0);
    EXPECT_EQ(frame->account, bank);
}

// The strip moves the default only once the cards settle, and only to another account; each
// account brings its own remembered period back, and an account without one gets the current month.
TEST_F(DashboardScreen, SettledCardsMoveTheDefaultAndBringBackTheirOwnPeriod)
{
    show();
    ASSERT_FALSE(stored(bank)) << "no period was ever made for Bank";
    chooseKind("Year");
    ASSERT_EQ(panel().substr(0, 4), "2026");
    auto& strip = *screen->accScrollVIew();
    const int cash = strip.accountIdx();
    const int other = 1 - cash;

    strip.scrollViewWillBeginDragging(*strip.accountBalScrollView());
    swipeCardsTo(other);
    EXPECT_EQ(strip.pageCtrl()->currentPage(), other) << "the indicator follows the drag";
    EXPECT_EQ(account->integer("isDefault"), 1) << "nothing is written while the cards move";
    EXPECT_EQ(bank->integer("isDefault"), 0);
    EXPECT_EQ(screen->viewTitle()->text(), "Cash");
    strip.scrollViewDidEndDecelerating(*strip.accountBalScrollView());
    ASSERT_TRUE(driver.pumpUntilIdle()); // the flag is saved on a worker, and the screens follow the save
    EXPECT_EQ(account->integer("isDefault"), 0);
    EXPECT_EQ(bank->integer("isDefault"), 1);
    EXPECT_EQ(frame->account, bank);
    EXPECT_EQ(screen->viewTitle()->text(), "Bank");
    EXPECT_EQ(panel(), "Jan 2026 | Fuel $60.00 | Fuel $60.00");
    ASSERT_TRUE(stored(bank)) << "made on first use";
    EXPECT_EQ(stored(bank)->filterType_, 1);

    // Settling again on the account that already is the default writes nothing: an unsaved
    // change elsewhere stays unsaved.
    account->setValue("name", "Cash ");
    strip.scrollViewWillBeginDragging(*strip.accountBalScrollView());
    swipeCardsTo(other);
    strip.scrollViewDidEndDragging(*strip.accountBalScrollView(), false);
    EXPECT_TRUE(context->hasChanges());
    context->rollback();

    strip.scrollViewWillBeginDragging(*strip.accountBalScrollView());
    swipeCardsTo(cash);
    strip.scrollViewDidEndDecelerating(*strip.accountBalScrollView());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(account->integer("isDefault"), 1);
    EXPECT_EQ(bank->integer("isDefault"), 0);
    EXPECT_EQ(panel().substr(0, 4), "2026") << "Cash's year comes back";

    // Pulling beyond the last card changes nothing.
    strip.scrollViewWillBeginDragging(*strip.accountBalScrollView());
    swipeCardsTo(2);
    strip.scrollViewDidEndDecelerating(*strip.accountBalScrollView());
    EXPECT_EQ(strip.accountIdx(), cash == 1 ? 1 : 0);
    EXPECT_EQ(account->integer("isDefault"), 1);
}

TEST_F(DashboardScreen, TheSwitcherChoosesTheAccountAndItsPeriod)
{
    DashboardAccountSettings().updateAccount({ at(2025, 12, 3), "Bank-id", 0 });
    DashboardAccountSettings().addAccount("Bank-id");
    DashboardAccountSettings().updateAccount({ at(2026, 1, 12), "Bank-id", 0 });
    show();
    ASSERT_TRUE(driver.tapId("dashboard.switcher").isOk());
    ASSERT_TRUE(driver.tap("Bank").isOk());
    ASSERT_TRUE(driver.tap("Done").isOk());
    driver.advance(1);
    EXPECT_EQ(bank->integer("isDefault"), 1);
    EXPECT_EQ(account->integer("isDefault"), 0);
    EXPECT_EQ(screen->viewTitle()->text(), "Bank");
    EXPECT_EQ(panel(), "12-Jan-2026 | Fuel $60.00 | Fuel $60.00");
    EXPECT_EQ(screen->accScrollVIew()->accountViewList()[std::size_t(screen->accScrollVIew()->accountIdx())], bank);
}

TEST_F(DashboardScreen, TheHomeKindHidesThePanelAtOnce)
{
    show();
    EXPECT_FALSE(screen->accountTableView()->isHidden());
    EXPECT_EQ(screen->accScrollVIew()->frame().origin.y, 20);
    AppSettingManager::setShowDashboard("AccountViewType");
    base::NotificationCenter::defaultCenter().post("kDashboardChangedNotificationName");
    driver.pumpUntilIdle();
    EXPECT_TRUE(screen->accountTableView()->isHidden());
    EXPECT_EQ(screen->accScrollVIew()->frame().origin.y, 90);
}

// The store's announcement of the save, and nothing else, brings the change to the shown screen.
TEST_F(DashboardScreen, AnAddedTransactionCountsTheBalanceUp)
{
    AppSettingManager::setAnimationStatus(true);
    show();
    const int cash = screen->accScrollVIew()->accountIdx();
    ui::Animator::setInstant(false);
    expense("97.50", at(2026, 1, 15, 11), "Gifts");
    ASSERT_TRUE(AccountManager().updateAccountBalance().isOk());
    driver.pumpUntilIdle();
    auto* card = screen->accScrollVIew()->card(cash);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->accountBalanceLabel()->format(), "%0.2f") << "the balance counts";
    driver.advance(AccountBalanceView::kCountSeconds + 0.1);
    EXPECT_EQ(cardText(cash), "-$300.00");
    EXPECT_EQ(card->accountBalanceLabel()->textColor(), ui::Color::fromRGBA8(0x6e, 0x6e, 0x6e));
    EXPECT_EQ(panel(),
        "Jan 2026 | Rent $800.00, Gifts $97.50, Food $42.50 | Rent $800.00, Gifts $97.50, "
        "Food $30.00, Food $12.50");
}

// Where the panel's lists are read: every read of the screen goes through it, counted by the
// thread it runs on; a closed gate holds the reads that start off the main thread until it opens
// (ten seconds at most).
class PanelReads {
public:
    PanelReads()
    {
        DashboardPanelReader::setSourceForTesting([this](const DashboardPanelReader::Question& question) {
            if (base::Dispatch::isMainThread()) {
                ++onMain;
                return DashboardPanelReader::listsOf(question);
            }
            ++offMain;
            std::unique_lock lock(mutex_);
            ++waiting_;
            changed_.notify_all();
            changed_.wait_for(lock, std::chrono::seconds(10), [&] { return open_; });
            --waiting_;
            lock.unlock();
            return DashboardPanelReader::listsOf(question);
        });
    }
    ~PanelReads()
    {
        open();
        DashboardPanelReader::setSourceForTesting(nullptr);
    }

    int all() const { return onMain + offMain; }
    void close()
    {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits, at most ten seconds, for a read to wait at the closed gate.
    bool waitForAReadAtTheGate()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return waiting_ > 0; });
    }

    std::atomic<int> onMain { 0 };
    std::atomic<int> offMain { 0 };

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true; // under mutex_
    int waiting_ = 0; // under mutex_
};

// Home's panel was read again on the window's thread after every commit of another program: a
// month that such a program filled held the window for most of each second.
TEST_F(DashboardScreen, AnotherProgramsCommitIsReadOffTheMainThreadAndShownAsTheStoreHoldsIt)
{
    PanelReads reads;
    show();
    ASSERT_GE(reads.offMain, 1) << "the panel read its lists as the screen appeared";
    EXPECT_EQ(reads.onMain, 0);
    EXPECT_EQ(panel(), "Jan 2026 | Rent $800.00, Food $42.50 | Rent $800.00, Food $30.00, Food $12.50");

    // Another program books an expense in Cash through a store of its own on the same file; the
    // app's sync pass folds it in and tells whoever follows the store.
    {
        base::Status error;
        auto elsewhere = data::Store::open(context->store()->path(), storetest::modelWithPoison(), error);
        ASSERT_TRUE(elsewhere) << error.message();
        auto other = data::Context::make(elsewhere);
        auto cash = other->existingObject("Account", account->id());
        ASSERT_TRUE(cash);
        const data::Dictionary values { { "amount", storetest::dec("99") }, { "category", "Outside" },
            { "date", at(2026, 1, 15, 10) }, { "account", data::Value(cash) } };
        auto row = other->insertNewObject("Expense", values, error);
        ASSERT_TRUE(row) << error.message();
        ASSERT_TRUE(other->save().isOk());
    }
    const int before = reads.all();
    ASSERT_TRUE(AccountManager().bringAccountBalancesUpToDate().isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_GT(reads.offMain, before) << "the change was read again";
    EXPECT_EQ(reads.onMain, 0) << "a read on the window's thread";
    EXPECT_EQ(panel(),
        "Jan 2026 | Rent $800.00, Outside $99.00, Food $42.50 | Rent $800.00, Outside $99.00, Food $30.00, "
        "Food $12.50");
    driver.advance(AccountBalanceView::kCountSeconds + 0.1);
    EXPECT_EQ(cardText(screen->accScrollVIew()->accountIdx()), "-$301.50") << "the balance card holds the commit";
}

// Nothing is read for the panel while another screen covers Home; coming back reads it once.
TEST_F(DashboardScreen, ThePanelIsNotReadWhileHomeIsOffScreen)
{
    PanelReads reads;
    show();
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_FALSE(screen->isAppearingOrVisible());
    const int before = reads.all();
    for (const char* amount : { "5", "6", "7" }) {
        expense(amount, at(2026, 1, 14, 9), "Gifts");
        ASSERT_TRUE(driver.pumpUntilIdle()); // the store's announcement is handled
    }
    // The app frame's refresh after a restore or a sync reaches Home wherever it is.
    screen->loadDashboardView();
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(reads.all(), before) << "reads while Home was covered";

    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(reads.all(), before + 1) << "Home reads its panel once as it comes back";
    EXPECT_EQ(reads.onMain, 0);
    EXPECT_EQ(panel(),
        "Jan 2026 | Rent $800.00, Food $42.50, Gifts $18.00 | Rent $800.00, Food $30.00, Food $12.50, Gifts $7.00, "
        "Gifts $6.00, Gifts $5.00");
}

// A return to Home (a tab switch, a screen closed over it) makes no top-list row again when the
// lists and the theme are as they were; a theme chosen meanwhile colours the rows it shows.
TEST_F(DashboardScreen, AReturnMakesTheTopListsRowsAgainOnlyForAnotherTheme)
{
    AppThemeConfig::instance().setTheme("Tallibo Light");
    show();
    ASSERT_EQ(panel(), "Jan 2026 | Rent $800.00, Food $42.50 | Rent $800.00, Food $30.00, Food $12.50");
    auto comeBack = [&] {
        nav->pushViewController(std::make_shared<ui::ViewController>(), false);
        ASSERT_TRUE(driver.pumpUntilIdle());
        nav->popViewControllerAnimated(false);
        ASSERT_TRUE(driver.pumpUntilIdle());
        (void)panel();
    };
    auto firstRowColor = [&] {
        auto cell = std::dynamic_pointer_cast<DashboardTableViewCell>(
            screen->accountTableView()->topExpensesTableView()->cellForRowAtIndexPath({ 0, 0 }));
        return cell ? cell->label()->textColor() : ui::Color::clear();
    };

    auto asked = ui::DrawCounts::current().cellsAsked;
    comeBack();
    EXPECT_EQ(ui::DrawCounts::current().cellsAsked - asked, 0U) << "rows made again on a return";
    EXPECT_EQ(panel(), "Jan 2026 | Rent $800.00, Food $42.50 | Rent $800.00, Food $30.00, Food $12.50");

    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    ASSERT_TRUE(driver.pumpUntilIdle());
    AppThemeConfig::instance().setTheme("Tallibo Dark");
    const auto dark = AppThemeConfig::instance().getTheme()->fg_color_set_.text_font_color_;
    ASSERT_NE(firstRowColor(), dark);
    asked = ui::DrawCounts::current().cellsAsked;
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_GT(ui::DrawCounts::current().cellsAsked - asked, 0U) << "rows kept in another theme";
    EXPECT_EQ(firstRowColor(), dark);
}

// Home takes each account's remembered period as it appears; the stored array is decoded again only
// when its bytes changed (here, by another settings object while Home was covered).
TEST_F(DashboardScreen, AReturnDecodesTheRememberedPeriodsOnlyWhenTheyChanged)
{
    show();
    ASSERT_EQ(panel(), "Jan 2026 | Rent $800.00, Food $42.50 | Rent $800.00, Food $30.00, Food $12.50");
    auto coverHome = [&] {
        nav->pushViewController(std::make_shared<ui::ViewController>(), false);
        ASSERT_TRUE(driver.pumpUntilIdle());
    };
    auto uncoverHome = [&] {
        nav->popViewControllerAnimated(false);
        ASSERT_TRUE(driver.pumpUntilIdle());
    };

    auto decodes = DashboardAccountSettings::decodesForTesting();
    coverHome();
    uncoverHome();
    EXPECT_EQ(DashboardAccountSettings::decodesForTesting() - decodes, 0) << "decoded though unchanged";
    EXPECT_EQ(panel(), "Jan 2026 | Rent $800.00, Food $42.50 | Rent $800.00, Food $30.00, Food $12.50");

    coverHome();
    auto record = stored(account);
    ASSERT_TRUE(record);
    record->date_ = at(2025, 12, 10, 12);
    DashboardAccountSettings().updateAccount(*record);
    decodes = DashboardAccountSettings::decodesForTesting();
    uncoverHome();
    EXPECT_GT(DashboardAccountSettings::decodesForTesting() - decodes, 0);
    EXPECT_EQ(panel(), "Dec 2025 | Food $40.00, Books $20.00 | Food $40.00, Books $20.00");
}

// Changes that keep coming while the panel is read are read together, once, after it: a read per
// change fell ever further behind a program that commits without pause.
TEST_F(DashboardScreen, ChangesWhileThePanelIsReadAreReadOnceMoreTogether)
{
    PanelReads reads;
    show();
    reads.close();
    const int before = reads.all();
    expense("5", at(2026, 1, 14, 9), "Gifts");
    base::Dispatch::main().runUntilIdle(); // the announcement: a read starts, and waits at the gate
    ASSERT_TRUE(reads.waitForAReadAtTheGate());
    for (const char* amount : { "6", "7", "8", "9" }) {
        expense(amount, at(2026, 1, 14, 9), "Gifts");
        base::Dispatch::main().runUntilIdle();
    }
    EXPECT_TRUE(screen->isReadingPanel());
    reads.open();
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(reads.all(), before + 2) << "the read that ran, and one more for the four changes after it began";
    EXPECT_FALSE(screen->isReadingPanel());
    EXPECT_EQ(panel(),
        "Jan 2026 | Rent $800.00, Food $42.50, Gifts $35.00 | Rent $800.00, Food $30.00, Food $12.50, Gifts $9.00, "
        "Gifts $8.00, Gifts $7.00, Gifts $6.00, Gifts $5.00");
}

TEST_F(DashboardScreen, ThePeriodPopupClosesWithoutAChoiceOutsideItsBox)
{
    show();
    ASSERT_TRUE(driver.tapId("dashboard.period").isOk());
    auto popup = std::dynamic_pointer_cast<AccountTableFilterView>(
        driver.findId("dashboardFilter.background")->superview()->shared_from_this());
    ASSERT_TRUE(popup);
    // A tap on the box (its title) does nothing.
    const auto box = popup->popupView()->frame();
    driver.tapAt({ box.origin.x + box.size.width / 2, box.origin.y + 20 });
    driver.advance(1);
    EXPECT_TRUE(popup->superview());
    // A tap outside closes it and the kind stays.
    driver.tapAt({ 10, 10 });
    driver.advance(1);
    EXPECT_FALSE(popup->superview());
    EXPECT_EQ(screen->accountTableView()->filterType(), 1);
    EXPECT_EQ(stored(account)->filterType_, 1);
}

TEST_F(DashboardScreen, BarButtonsOpenRecentAccountsAndTheAddScreen)
{
    struct Opener : RecentTransactionViewControllerDelegate {
        void recentTransactionsOpenRow(
            RecentTransactionViewController&, const HistoryRow& row, const ui::Rect&, bool) override
        {
            opened.push_back(row.category());
        }
        std::vector<std::string> opened;
    };
    auto opener = std::make_shared<Opener>();
    RecentTransactionControl().refreshRecentQueueForAccount(account);
    show();
    screen->setRecentTransactionsDelegate_(opener);
    ASSERT_TRUE(driver.tapId("dashboard.add").isOk());
    EXPECT_EQ(frame->addRequests, 1);
    // The Accounts screen is the accounts subsystem's: the shell makes it for the dashboard.
    auto accounts = std::make_shared<ui::ViewController>();
    ScreenDestinations::setMaker(ScreenDestinations::Screen::Accounts, [accounts] { return accounts; });
    struct Forget {
        ~Forget() { ScreenDestinations::reset(); }
    } forget;
    ASSERT_TRUE(driver.tapId("dashboard.accounts").isOk());
    driver.advance(1);
    EXPECT_EQ(nav->topViewController(), accounts.get());
    nav->popViewControllerAnimated(false);
    driver.advance(1);
    ASSERT_TRUE(driver.tapId("dashboard.recent").isOk());
    driver.advance(1);
    ASSERT_TRUE(nav->presentedViewController());
    EXPECT_EQ(nav->presentedViewController()->modalPresentationStyle(), ui::ModalPresentationStyle::FullScreen);
    auto* recentNav = dynamic_cast<ui::NavigationController*>(nav->presentedViewController());
    ASSERT_TRUE(recentNav);
    auto* recent = dynamic_cast<RecentTransactionViewController*>(recentNav->topViewController());
    ASSERT_TRUE(recent);
    ASSERT_TRUE(driver.tapView(recent->tableView()->cellForRowAtIndexPath({ 0, 0 })).isOk());
    EXPECT_EQ(opener->opened, (std::vector<std::string> { "Food" })) << "a row opens the editor";
}

TEST_F(DashboardScreen, DarkThemeAddButtonIsBrighterThanTheCards)
{
    AppThemeConfig::instance().setTheme("Tallibo Dark");
    show();
    const auto cards = AppThemeConfig::instance().getTheme()->bg_color_set_.text_bg_color_;
    const auto round = screen->addButtonView()->backgroundColor();
    const double cardsBrightness = std::max({ cards.r, cards.g, cards.b });
    EXPECT_NEAR(std::max({ round.r, round.g, round.b }), std::min(1.0, cardsBrightness + 0.1), 0.005);
    EXPECT_EQ(round.a, cards.a);
}

TEST_F(DashboardScreen, SnapshotsInLightAndDarkThemes)
{
    for (const char* name : { "Tallibo Light", "Tallibo Dark" }) {
        AppThemeConfig::instance().setTheme(name);
        show();
        driver.advance(1);
        const bool dark = AppThemeConfig::instance().isDarkThemeSelected();
        ASSERT_TRUE(driver.snapshot(std::string("dashboard_phone_") + (dark ? "dark" : "light") + ".png").isOk());
        if (!dark) {
            ASSERT_TRUE(driver.tapId("dashboard.period").isOk());
            ASSERT_TRUE(driver.snapshot("dashboard_phone_light_period.png").isOk());
            driver.tapAt({ 10, 10 });
            driver.advance(1);
        }
    }
}

class DashboardScreenOnTablet : public DashboardScreen {
protected:
    DashboardScreenOnTablet()
        : DashboardScreen("iPad")
    {
    }
    void SetUp() override
    {
        DashboardScreen::SetUp();
        AppCentral::instance().reset();
        AppCentral::instance().setRootViewCtrl(frame);
    }
};

TEST_F(DashboardScreenOnTablet, SnapshotsInLightAndDarkThemes)
{
    ASSERT_TRUE(AppCentral::instance().isSplitView());
    for (const char* name : { "Tallibo Light", "Tallibo Dark" }) {
        AppThemeConfig::instance().setTheme(name);
        show();
        driver.advance(1);
        EXPECT_FALSE(screen->bottomView()->isHidden());
        EXPECT_EQ(panel().substr(0, 8), "Jan 2026");
        const bool dark = AppThemeConfig::instance().isDarkThemeSelected();
        ASSERT_TRUE(driver.snapshot(std::string("dashboard_tablet_") + (dark ? "dark" : "light") + ".png").isOk());
    }
}

} // namespace
