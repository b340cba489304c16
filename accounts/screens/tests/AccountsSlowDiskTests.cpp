// The changes the Accounts screen saves (the default, a reset, a deletion, a move of the order)
// on a disk that takes its time: each is saved off the window's thread, which meanwhile goes on
// answering, and the store holds it once the screen has been told.
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/base/Dispatch.h"
#include "platform/data/testing/FlushRecorder.h"
#include "platform/data/testing/HeldCommits.h"
#include "platform/ui/TableView.h"

#include "AccountsScreenFixture.h"
#include "accounts/AccountOpeningBalance.h"
#include "accounts/screens/AccountReorderTableView.h"
#include "accounts/screens/AccountSettingsManager.h"
#include "accounts/screens/AccountSummaryTableView.h"
#include "accounts/screens/AccountSwipeTableViewCell.h"
#include "interface/accounts/AccountSelectionView.h"

namespace {

using accountstest::AccountsScreenTest;
using data::testing::HeldCommits;
using storetest::dec;

// The Accounts screen over Home (the default), Bank, Cash (20 of opening balance) and Card. The
// flush recorder is made before the store opens, so that it counts the store's syncs by thread.
class AccountsOnASlowDisk : public AccountsScreenTest {
protected:
    void SetUp() override
    {
        AccountsScreenTest::SetUp();
        for (const auto& [name, opening] : { std::pair { "Bank", "0" }, { "Cash", "20" }, { "Card", "0" } }) {
            auto account = AccountManager().addAccountWithName(name, base::Clock::now(), "USD", 0);
            ASSERT_TRUE(account);
            ASSERT_TRUE(AccountReordering().appendAccount(account->text("accountId"), name).isOk());
            ASSERT_TRUE(AccountOpeningBalance().saveInitialBal(account, true, dec(opening)).isOk());
        }
    }

    // "PurseApp.sqlite-wal by SQLite, ...": the store's flushes the window's thread made.
    std::string storeFlushesOnWindowsThread() const
    {
        return flushes.describeOn(std::this_thread::get_id(), "PurseApp.sqlite");
    }

    // "Home 0 0, Bank 1 0, ...": the accounts in the user's order, each with its default flag and
    // its balance.
    static std::string accounts()
    {
        std::string text;
        for (const auto& account : AccountManager().getAccountOrder())
            text += (text.empty() ? "" : ", ") + account->text("name") + " "
                + std::to_string(account->integer("isDefault")) + " "
                + (account->decimal("totalIncome") - account->decimal("totalExpense")).toString();
        return text;
    }

    // Taps the button of the card at `row` whose tags start at `tagBase`, scrolled into sight.
    void tapCardButton(int row, int tagBase)
    {
        auto& table = *screen->accountSummaryTableView_()->tableView_();
        table.scrollToRowAtIndexPath({ 0, row }, ui::TableViewScrollPosition::Top, false);
        ASSERT_TRUE(driver.pumpUntilIdle());
        auto tapped = driver.tapTag(tagBase + row);
        ASSERT_TRUE(tapped.isOk()) << tapped.message();
    }

    data::testing::FlushRecorder flushes;
};

// The default, a reset and a deletion used to be saved on the window's thread, whose commit waits
// for the disk: on a slow disk the window froze until each ended. Each is saved on a worker; while
// its commit waits, the window's thread answers, and the cards show the change once it is saved.
TEST_F(AccountsOnASlowDisk, TheCardsChangesAreSavedOffTheWindowsThreadWhichAnswersMeanwhile)
{
    showAccounts();
    ASSERT_EQ(accounts(), "Home 1 0, Bank 0 0, Cash 0 20, Card 0 0");
    struct Change {
        const char* name;
        std::function<void()> make;
        const char* accounts; // what the store holds once it is saved
        const char* cards; // the accounts the cards show then
    };
    const Change changes[] = {
        { "Bank made the default by a swipe",
            [&] {
                auto& table = *screen->accountSummaryTableView_()->tableView_();
                ASSERT_TRUE(driver.swipeView(table.cellForRowAtIndexPath({ 0, 1 }), ui::SwipeDirection::Right).isOk());
            },
            "Home 0 0, Bank 1 0, Cash 0 20, Card 0 0", "Home, Bank, Cash, Card" },
        { "Cash reset",
            [&] {
                ASSERT_NO_FATAL_FAILURE(tapCardButton(2, AccountSwipeTableViewCell::kResetTagBase));
                ASSERT_TRUE(driver.find("All of your data for 'Cash' will be deleted. Do you want to proceed ?"));
                ASSERT_TRUE(driver.tap("OK").isOk());
            },
            "Home 0 0, Bank 1 0, Cash 0 0, Card 0 0", "Home, Bank, Cash, Card" },
        { "Card deleted",
            [&] {
                ASSERT_NO_FATAL_FAILURE(tapCardButton(3, AccountSwipeTableViewCell::kDeleteTagBase));
                ASSERT_TRUE(driver.find(
                    "The account \"Card\" and all of its transactions will be deleted. Do you want to proceed?"));
                ASSERT_TRUE(driver.tap("OK").isOk());
            },
            "Home 0 0, Bank 1 0, Cash 0 0", "Home, Bank, Cash" },
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        flushes.forget();
        {
            HeldCommits commits(context);
            ASSERT_NO_FATAL_FAILURE(change.make());
            ASSERT_TRUE(driver.pumpUntilIdle());
            EXPECT_EQ(commits.onWindowsThread(), 0) << "saved on the window's thread";
            EXPECT_GT(commits.offWindowsThread(), 0) << "nothing was saved: the case shows nothing";
            EXPECT_TRUE(commits.answeredWhileHeld())
                << "the window's thread did not answer while the save waited for the disk";
        }
        EXPECT_EQ(storeFlushesOnWindowsThread(), "") << "the window's thread flushed the store";
        EXPECT_EQ(accounts(), change.accounts);
        std::string cards;
        for (const auto& account : screen->accountSummaryTableView_()->accountList_())
            cards += (cards.empty() ? "" : ", ") + account->text("name");
        EXPECT_EQ(cards, change.cards);
        EXPECT_FALSE(driver.find("The default account could not be changed."));
        EXPECT_FALSE(driver.find("The account could not be reset."));
        EXPECT_FALSE(driver.find("The account could not be deleted."));
    }
}

// A drag's moves used to be saved on the window's thread as the finger passed each row, so that
// the drag stopped on a slow disk. They are saved on a worker in the order they were made, while
// the list follows the finger at once.
TEST_F(AccountsOnASlowDisk, TheMovesOfADragAreSavedOffTheWindowsThreadInTheirOrder)
{
    AccountSettingsManager::setShowReorderTip("NO");
    showAccounts();
    ASSERT_TRUE(driver.tapId("accounts.reorderButton").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    auto& reorder = *screen->accountReorderTableView_();
    const auto names = [](const std::vector<std::shared_ptr<AccountRecord>>& accounts) {
        std::string text;
        for (const auto& account : accounts)
            text += (text.empty() ? "" : ", ") + account->text("name");
        return text;
    };
    flushes.forget();
    {
        HeldCommits commits(context);
        // Two moves in a row, as a quick drag makes them: the second is made while the first waits.
        reorder.moveAccount(3, 0);
        reorder.moveAccount(2, 1);
        // (The list's accounts are not read here: a read waits for the context, which the held
        // save holds.)
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_EQ(commits.onWindowsThread(), 0) << "a move was saved on the window's thread";
        EXPECT_EQ(commits.offWindowsThread(), 2);
        EXPECT_TRUE(commits.answeredWhileHeld())
            << "the window's thread did not answer while the move waited for the disk";
    }
    EXPECT_EQ(storeFlushesOnWindowsThread(), "") << "the window's thread flushed the store";
    EXPECT_EQ(names(reorder.accountOrderList_()), "Card, Bank, Home, Cash");
    EXPECT_EQ(names(AccountManager().getAccountOrder()), "Card, Bank, Home, Cash");
}

// The account switcher's Done used to save the new default account on the window's thread. It is
// saved on a worker (the app's one saver of the default account, AppCentral); the sheet tells its
// delegate and closes once it is saved, and takes no second Done meanwhile.
TEST_F(AccountsOnASlowDisk, TheSwitchersDoneSavesTheDefaultOffTheWindowsThread)
{
    showAccounts();
    struct Listener : AccountSelectionViewDelegate {
        void didAccountSelected(const std::shared_ptr<AccountRecord>& account) override
        {
            ++told;
            chosen = account;
        }
        int told = 0;
        std::shared_ptr<AccountRecord> chosen;
    };
    auto listener = std::make_shared<Listener>();
    auto sheet = AccountSelectionView::make({ { 0, 0 }, window->bounds().size }, frame, home);
    sheet->setSelectionDelegate_(listener);
    window->presentOverlay(sheet);
    ASSERT_TRUE(driver.pumpUntilIdle());
    sheet->didSelectRowAtIndexPath(*sheet->tableView_(), { 0, 2 }); // by name: Bank, Card, Cash, Home
    flushes.forget();
    {
        HeldCommits commits(context);
        sheet->doneButtonTapped();
        sheet->doneButtonTapped(); // a second Done while the first one saves
        EXPECT_EQ(listener->told, 0) << "told before the default was saved";
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_EQ(commits.onWindowsThread(), 0) << "saved on the window's thread";
        EXPECT_EQ(commits.offWindowsThread(), 1);
        EXPECT_TRUE(commits.answeredWhileHeld())
            << "the window's thread did not answer while the save waited for the disk";
    }
    EXPECT_EQ(storeFlushesOnWindowsThread(), "") << "the window's thread flushed the store";
    EXPECT_EQ(listener->told, 1);
    ASSERT_TRUE(listener->chosen);
    EXPECT_EQ(listener->chosen->text("name"), "Cash");
    EXPECT_EQ(frame->defaultAccount()->text("name"), "Cash");
    EXPECT_EQ(accounts(), "Home 0 0, Bank 0 0, Cash 1 20, Card 0 0");
    EXPECT_FALSE(sheet->window()) << "the sheet stayed once saved";
}

} // namespace
