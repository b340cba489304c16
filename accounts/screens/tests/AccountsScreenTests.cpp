#include <algorithm>
#include <atomic>
#include <set>
#include <vector>

#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/data/Context.h"
#include "platform/data/FetchRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include "AccountsScreenFixture.h"
#include "accounts/AccountOpeningBalance.h"
#include "accounts/screens/AccountEditView.h"
#include "accounts/screens/AccountSummaryTableView.h"
#include "accounts/screens/AccountSwipeTableViewCell.h"
#include "accounts/screens/CurrencyListView.h"
#include "interface/keypads/VXCalcButtonView.h"

namespace {

using accountstest::AccountsScreenTest;
using storetest::dec;

class AccountsScreen : public AccountsScreenTest {
protected:
    // The popups lie over the window; the topmost of the class, or nothing.
    template <typename Popup> std::shared_ptr<Popup> popup() const
    {
        for (auto it = window->subviews().rbegin(); it != window->subviews().rend(); ++it) {
            if (auto found = std::dynamic_pointer_cast<Popup>(*it))
                return found;
        }
        return nullptr;
    }

    // Types on the popup's keypad as a user taps its keys ("2", "0", "sign", ".").
    void tapKeys(std::initializer_list<const char*> keys)
    {
        for (const char* key : keys)
            ASSERT_TRUE(driver.tapId(std::string("VXCalcButtonView.") + key).isOk()) << key;
    }

    void addAccount(const std::string& typed, std::initializer_list<const char*> keys)
    {
        ASSERT_TRUE(driver.tapId("accounts.add").isOk());
        auto edit = popup<AccountEditView>();
        ASSERT_TRUE(edit);
        ASSERT_TRUE(driver.typeText(typed).isOk());
        tapKeys(keys);
        ASSERT_TRUE(driver.tapId("AccountEditView.done").isOk());
        driver.pumpUntilIdle();
    }

    // The cards as the list shows them: "Home* $0.00 | Bank €-20.00", the default starred.
    std::string cards()
    {
        auto& table = *screen->accountSummaryTableView_()->tableView_();
        std::string text;
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
            table.scrollToRowAtIndexPath({ 0, row }, ui::TableViewScrollPosition::None, false);
            driver.pumpUntilIdle();
            auto cell = std::dynamic_pointer_cast<AccountSwipeTableViewCell>(table.cellForRowAtIndexPath({ 0, row }));
            if (!cell)
                return text + " <no cell at row " + std::to_string(row) + ">";
            text += (text.empty() ? "" : " | ") + cell->accountName()->text()
                + (cell->triangleView()->isHidden() ? "" : "*") + " " + cell->accountBalance()->text();
        }
        return text;
    }

    // The account's rows: "Expense Initial Balance 20 marked; totals 0/20".
    std::string rowsOf(const std::string& name)
    {
        auto account = AccountManager().getAccountForAccountName(name);
        if (!account)
            return "<no account " + name + ">";
        std::string text;
        for (const char* entity : { "Income", "Expense" }) {
            data::FetchRequest request { entity };
            request.setPredicate(data::Predicate::format("account = %@", { account }));
            base::Status error;
            for (const auto& row : context->executeFetchEx(request, error))
                text += std::string(entity) + " " + row->text("category") + " " + row->decimal("amount").toString()
                    + (row->integer("isOpeningBalance") == 1 ? " marked" : "") + "; ";
        }
        return text + "totals " + account->decimal("totalIncome").toString() + "/"
            + account->decimal("totalExpense").toString();
    }
};

TEST_F(AccountsScreen, AddingAnAccountStoresItTrimmedWithItsOpeningBalanceLastInTheOrder)
{
    showAccounts();
    EXPECT_EQ(cards(), "Home* $0.00");
    addAccount("  Bank  ", { "2", "0", "sign" });
    EXPECT_FALSE(popup<AccountEditView>());
    EXPECT_EQ(order(), "Home 1, Bank 0");
    EXPECT_EQ(rowsOf("Bank"), "Expense Initial Balance 20 marked; totals 0/20");
    EXPECT_EQ(cards(), "Home* $0.00 | Bank -$20.00");

    addAccount("Wallet", { "1", "5", "0", ".", "5" });
    EXPECT_EQ(rowsOf("Wallet"), "Income Initial Balance 150.5 marked; totals 150.5/0");
    EXPECT_EQ(order(), "Home 1, Bank 0, Wallet 0");
}

// The keypad's own Done did nothing (nobody heard it). It evaluates a pending sum first, as "="
// does, and once the balance is one amount it saves as the title bar's Done.
TEST_F(AccountsScreen, TheKeypadsDoneSavesOnceTheSumIsEvaluated)
{
    showAccounts();
    ASSERT_TRUE(driver.tapId("accounts.add").isOk());
    auto edit = popup<AccountEditView>();
    ASSERT_TRUE(edit);
    ASSERT_TRUE(driver.typeText("Cash").isOk());
    tapKeys({ "1", "0", "+", "5", "Done" });
    driver.pumpUntilIdle();
    ASSERT_EQ(popup<AccountEditView>(), edit) << "the first Done only evaluates the sum";
    EXPECT_EQ(edit->amountLabel().text(), "15");
    EXPECT_EQ(order(), "Home 1");
    tapKeys({ "Done" });
    driver.pumpUntilIdle();
    EXPECT_FALSE(popup<AccountEditView>());
    EXPECT_EQ(rowsOf("Cash"), "Income Initial Balance 15 marked; totals 15/0");
    EXPECT_EQ(order(), "Home 1, Cash 0");
    // A plain amount needs one Done; a refused name keeps the popup, as from the bar.
    ASSERT_TRUE(driver.tapId("accounts.add").isOk());
    edit = popup<AccountEditView>();
    ASSERT_TRUE(edit);
    ASSERT_TRUE(driver.typeText("cash").isOk());
    tapKeys({ "7", "Done" });
    driver.pumpUntilIdle();
    EXPECT_TRUE(driver.find("An account with this name already exists."));
    ASSERT_TRUE(driver.tap("Ok").isOk());
    driver.pumpUntilIdle();
    EXPECT_EQ(popup<AccountEditView>(), edit);
    EXPECT_EQ(order(), "Home 1, Cash 0");
}

// The popup used to close and report an update after refusing a name, and a second account of
// the same name (in another letter case) was stored.
TEST_F(AccountsScreen, RefusedNamesKeepThePopupOpenWithItsMessage)
{
    showAccounts();
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case refused[] = {
        { "Ho-me", "Please do not enter Special character(s)." },
        { "home", "An account with this name already exists." },
        { "  HOME ", "An account with this name already exists." },
    };
    for (const auto& c : refused) {
        ASSERT_TRUE(driver.tapId("accounts.add").isOk());
        ASSERT_TRUE(driver.typeText(c.typed).isOk());
        ASSERT_TRUE(driver.tapId("AccountEditView.done").isOk());
        driver.pumpUntilIdle();
        EXPECT_TRUE(driver.find(c.message)) << c.typed;
        ASSERT_TRUE(driver.tap("Ok").isOk()) << c.typed;
        driver.pumpUntilIdle();
        auto edit = popup<AccountEditView>();
        ASSERT_TRUE(edit) << c.typed << ": the popup closed";
        EXPECT_EQ(order(), "Home 1") << c.typed;
        ASSERT_TRUE(driver.tap("Cancel").isOk());
        driver.pumpUntilIdle();
        EXPECT_FALSE(popup<AccountEditView>()) << c.typed;
    }
    // An empty name closes the popup and stores nothing.
    addAccount("   ", { "5" });
    EXPECT_FALSE(popup<AccountEditView>());
    EXPECT_EQ(order(), "Home 1");
}

// Used to go wrong: past 65,500 bytes a name the field took could never be saved (the account's
// id, the name and a UUID, passed the store's bound of a text) and the form said only that the
// account could not be saved. The field stops where the id still fits and says so, the name at
// that bound is saved, and a longer one that reaches the form another way is refused with why.
TEST_F(AccountsScreen, ANameStopsWhereTheAccountsIdFitsAndALongerOneIsRefusedWithWhy)
{
    showAccounts();
    ASSERT_TRUE(driver.tapId("accounts.add").isOk());
    auto edit = popup<AccountEditView>();
    ASSERT_TRUE(edit);
    ui::Pasteboard::general().setString(std::string(PurseAppModel::kMaxTextBytes + 100, 'a'));
    driver.pressShortcut('v');
    driver.pumpUntilIdle();
    EXPECT_EQ(edit->accountNameTxtField().text().size(), AccountManager::kMaxNameBytes);
    EXPECT_TRUE(driver.find(AccountEditView::nameTooLongMessage())) << "the user was not told";
    ASSERT_TRUE(driver.tap("Ok").isOk());
    ASSERT_TRUE(driver.tapId("AccountEditView.done").isOk());
    driver.pumpUntilIdle();
    EXPECT_FALSE(popup<AccountEditView>()) << "the name at the bound was not saved";
    EXPECT_TRUE(AccountManager().getAccountForAccountName(std::string(AccountManager::kMaxNameBytes, 'a')));

    ASSERT_TRUE(driver.tapId("accounts.add").isOk());
    edit = popup<AccountEditView>();
    ASSERT_TRUE(edit);
    edit->accountNameTxtField().setText(std::string(AccountManager::kMaxNameBytes + 1, 'b'));
    ASSERT_TRUE(driver.tapId("AccountEditView.done").isOk());
    driver.pumpUntilIdle();
    EXPECT_TRUE(
        driver.find("An account name can hold at most " + std::to_string(AccountManager::kMaxNameBytes) + " bytes."));
    ASSERT_TRUE(driver.tap("Ok").isOk());
    EXPECT_EQ(popup<AccountEditView>(), edit) << "the popup closed";
}

// An opening balance typed as "10/0" was saved as 10 (the amount before the operator) and the
// popup closed. A balance that cannot be read now keeps the popup, says why under the amount,
// and stores nothing; the next key clears the reason, and "=" says it too.
TEST_F(AccountsScreen, AnUnreadableOpeningBalanceIsRefusedWithItsReason)
{
    showAccounts();
    struct Case {
        std::initializer_list<const char*> keys;
        bool pressEquals;
        const char* reason;
    };
    const Case refused[] = {
        { { "1", "0", "/", "0" }, false, "Cannot divide by 0" },
        { { "1", "0", "/", "0" }, true, "Cannot divide by 0" },
        { { "9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "*", "9", "9", "9", "9", "9", "9", "9", "9",
              "9", "9", "9", "9" },
            false, "The amount is too large" },
    };
    for (const auto& c : refused) {
        ASSERT_TRUE(driver.tapId("accounts.add").isOk());
        auto edit = popup<AccountEditView>();
        ASSERT_TRUE(edit);
        ASSERT_TRUE(driver.typeText("Bank").isOk());
        tapKeys(c.keys);
        if (c.pressEquals)
            tapKeys({ "=" });
        ASSERT_TRUE(driver.tapId("AccountEditView.done").isOk());
        driver.pumpUntilIdle();
        ASSERT_EQ(popup<AccountEditView>(), edit) << c.reason << ": the popup closed";
        EXPECT_EQ(edit->refusalLabel().text(), c.reason);
        EXPECT_EQ(order(), "Home 1") << c.reason;
        tapKeys({ "backspace" });
        EXPECT_EQ(edit->refusalLabel().text(), "") << c.reason;
        ASSERT_TRUE(driver.tap("Cancel").isOk());
        driver.pumpUntilIdle();
    }
    // Mended, the same popup saves what the sum gives.
    addAccount("Bank", { "1", "0", "/", "4" });
    EXPECT_FALSE(popup<AccountEditView>());
    EXPECT_EQ(rowsOf("Bank"), "Income Initial Balance 2.5 marked; totals 2.5/0");
}

// Digits typed on the keyboard never reached the opening balance: the name field kept them, or
// nobody took them. Once the field lets go (Enter in it, or a tap on the balance row) the keys work
// the keypad: digits, the point, operators and Backspace.
TEST_F(AccountsScreen, TheKeyboardTypesTheOpeningBalanceOnceTheNameIsDone)
{
    showAccounts();
    struct Case {
        const char* name;
        bool byEnter; // Enter in the name field; else a tap on the balance row
        const char* typed;
        const char* rows;
    };
    const Case cases[] = {
        { "Bank", true, "150.56", "Income Initial Balance 150.5 marked; totals 150.5/0" },
        { "Wallet", false, "42-2", "Income Initial Balance 40 marked; totals 40/0" },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(driver.tapId("accounts.add").isOk());
        auto edit = popup<AccountEditView>();
        ASSERT_TRUE(edit);
        ASSERT_TRUE(driver.typeText(c.name).isOk());
        if (c.byEnter)
            driver.pressKey(ui::Key::Return);
        else
            edit->amountViewTapped();
        driver.pumpUntilIdle();
        ASSERT_TRUE(driver.typeText(c.typed).isOk());
        if (c.byEnter)
            driver.pressKey(ui::Key::Backspace);
        driver.pumpUntilIdle();
        EXPECT_EQ(edit->accountNameTxtField().text(), c.name);
        ASSERT_TRUE(driver.tapId("AccountEditView.done").isOk());
        driver.pumpUntilIdle();
        EXPECT_FALSE(popup<AccountEditView>()) << c.name;
        EXPECT_EQ(rowsOf(c.name), c.rows);
    }
}

TEST_F(AccountsScreen, EditingRenamesAndTurnsAnExpenseBalanceIntoAnIncomeBalance)
{
    showAccounts();
    addAccount("Bank", { "2", "0", "sign" });
    ASSERT_TRUE(driver.tapTag(1 + AccountSwipeTableViewCell::kRenameTagBase).isOk());
    auto edit = popup<AccountEditView>();
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->isEdit());
    EXPECT_EQ(edit->amountLabel().text(), "-20");
    EXPECT_FALSE(edit->isPositive());
    EXPECT_EQ(edit->navLabel().text(), "Edit Account");

    edit->accountNameTxtField().setText(" Savings ");
    tapKeys({ "C", "3", "0" });
    EXPECT_TRUE(edit->isPositive());
    ASSERT_TRUE(driver.tapId("AccountEditView.done").isOk());
    driver.pumpUntilIdle();
    EXPECT_EQ(order(), "Home 1, Savings 0");
    EXPECT_EQ(rowsOf("Savings"), "Income Initial Balance 30 marked; totals 30/0");
    EXPECT_EQ(cards(), "Home* $0.00 | Savings $30.00");

    // Renaming to another account's name is refused; the account keeps its name.
    ASSERT_TRUE(driver.tapTag(1 + AccountSwipeTableViewCell::kRenameTagBase).isOk());
    popup<AccountEditView>()->accountNameTxtField().setText("HOME");
    ASSERT_TRUE(driver.tapId("AccountEditView.done").isOk());
    driver.pumpUntilIdle();
    EXPECT_TRUE(driver.find("An account with this name already exists."));
    EXPECT_EQ(order(), "Home 1, Savings 0");
}

// The popup's add and rename used to be saved on the window's thread, whose commits wait for the
// disk: on a slow disk the window froze until they ended. Both are saved on a worker, and the
// popup closes once they are.
TEST_F(AccountsScreen, AddingAndRenamingAreSavedOffTheWindowsThread)
{
    showAccounts();
    std::atomic<int> onWindowsThread { 0 };
    std::atomic<int> elsewhere { 0 };
    auto observation = base::NotificationCenter::defaultCenter().addObserver(data::Context::kDidSaveNotification,
        [&](const base::Notification&) { ++(base::Dispatch::isMainThread() ? onWindowsThread : elsewhere); });
    addAccount("Bank", { "2", "0" });
    EXPECT_FALSE(popup<AccountEditView>());
    EXPECT_EQ(onWindowsThread.load(), 0) << "the new account was saved on the window's thread";
    const int addSaves = elsewhere.load();
    EXPECT_GT(addSaves, 0);

    ASSERT_TRUE(driver.tapTag(1 + AccountSwipeTableViewCell::kRenameTagBase).isOk());
    popup<AccountEditView>()->accountNameTxtField().setText("Savings");
    ASSERT_TRUE(driver.tapId("AccountEditView.done").isOk());
    driver.pumpUntilIdle();
    EXPECT_FALSE(popup<AccountEditView>());
    EXPECT_EQ(onWindowsThread.load(), 0) << "the rename was saved on the window's thread";
    EXPECT_GT(elsewhere.load(), addSaves);
    EXPECT_EQ(order(), "Home 1, Savings 0");
    EXPECT_EQ(rowsOf("Savings"), "Income Initial Balance 20 marked; totals 20/0");
}

// The popups' Cancel fills their title bar's height: its ring stays inside the bar, not across the
// edge it shares with what lies below.
TEST_F(AccountsScreen, ThePopupsCancelRingStaysInsideTheirTitleBar)
{
    showAccounts();
    addAccount("Bank", { "2", "0", "sign" });
    auto& focus = window->keyboardFocus();
    for (int tagBase : { AccountSwipeTableViewCell::kCurrencyTagBase, AccountSwipeTableViewCell::kRenameTagBase }) {
        ASSERT_TRUE(driver.tapTag(1 + tagBase).isOk());
        driver.advance(0.5);
        driver.pumpUntilIdle();
        ui::Button* cancel = nullptr;
        const auto stops = focus.chain().size() + 1;
        for (std::size_t i = 0; i < stops && !cancel; ++i) {
            driver.pressKey(ui::Key::Tab);
            auto* button = dynamic_cast<ui::Button*>(focus.focusedView());
            if (button && button->currentTitle() == "Cancel")
                cancel = button;
        }
        ASSERT_TRUE(cancel) << "Tab reaches the popup's Cancel (tag " << tagBase << ")";
        auto ring = focus.ringArea();
        ASSERT_TRUE(ring);
        auto* bar = cancel->superview();
        EXPECT_TRUE(bar->convertRect(bar->bounds(), nullptr).contains(*ring))
            << "the ring reaches out of the title bar (tag " << tagBase << ")";
        driver.pressKey(ui::Key::Return);
        driver.advance(0.5);
        driver.pumpUntilIdle();
    }
}

TEST_F(AccountsScreen, TheCurrencyChooserSavesTheRowChosenFromTheSearchResults)
{
    showAccounts();
    addAccount("Bank", { "2", "0", "sign" });
    ASSERT_TRUE(driver.tapTag(1 + AccountSwipeTableViewCell::kCurrencyTagBase).isOk());
    driver.advance(0.5);
    auto chooser = popup<CurrencyListView>();
    ASSERT_TRUE(chooser);
    // The account's currency is ticked on opening.
    EXPECT_TRUE(driver.findId("CurrencyListView.tick"));

    chooser->searchBarTextDidChange(chooser->searchBar(), "eur");
    ASSERT_FALSE(chooser->shownList().empty());
    for (const auto& record : chooser->shownList())
        EXPECT_NE(record.CurrencyName.find("Eur"), std::string::npos) << record.CurrencyName;
    int euro = -1;
    for (std::size_t i = 0; i < chooser->shownList().size(); ++i) {
        if (chooser->shownList()[i].CurrencyCode == "EUR")
            euro = int(i);
    }
    ASSERT_GE(euro, 0);
    chooser->tableView_()->selectRowAtIndexPath({ 0, euro }, false, ui::TableViewScrollPosition::None);
    chooser->didSelectRowAtIndexPath(*chooser->tableView_(), { 0, euro });
    driver.pumpUntilIdle();
    EXPECT_FALSE(popup<CurrencyListView>());
    EXPECT_EQ(AccountManager().getAccountForAccountName("Bank")->text("currencyCode"), "EUR");
    // Home keeps its dollars; Bank's card now formats in euros.
    const auto shown = cards();
    EXPECT_EQ(shown.substr(0, 14), "Home* $0.00 | ") << shown;
    EXPECT_NE(shown.find("€"), std::string::npos) << shown;
    EXPECT_EQ(frame->settled, 0); // Bank is not the default account
}

TEST_F(AccountsScreen, SwipesSetTheDefaultAndTheDefaultCannotBeDeleted)
{
    showAccounts();
    addAccount("Bank", { "5" });
    auto& table = *screen->accountSummaryTableView_()->tableView_();
    auto bankCell = table.cellForRowAtIndexPath({ 0, 1 });
    ASSERT_TRUE(bankCell);
    ASSERT_TRUE(driver.swipeView(bankCell, ui::SwipeDirection::Right).isOk());
    driver.pumpUntilIdle();
    EXPECT_EQ(order(), "Home 0, Bank 1");
    EXPECT_EQ(frame->defaultAccount()->text("name"), "Bank");
    EXPECT_EQ(cards(), "Home $0.00 | Bank* $5.00");

    // The default account is refused, by the card's button and by the swipe.
    ASSERT_TRUE(driver.tapTag(1 + AccountSwipeTableViewCell::kDeleteTagBase).isOk());
    driver.pumpUntilIdle();
    EXPECT_TRUE(driver.find("You cannot remove the default account. Please select a non default account to delete"));
    ASSERT_TRUE(driver.tap("Ok").isOk());
    driver.pumpUntilIdle();
    EXPECT_EQ(order(), "Home 0, Bank 1");

    // Home goes after the question, with its rows.
    ASSERT_TRUE(driver.swipeView(table.cellForRowAtIndexPath({ 0, 0 }), ui::SwipeDirection::Left).isOk());
    driver.pumpUntilIdle();
    // The question names the account it deletes (it used to say only "All of your transactions").
    ASSERT_TRUE(
        driver.find("The account \"Home\" and all of its transactions will be deleted. Do you want to proceed?"));
    ASSERT_TRUE(driver.tap("OK").isOk());
    driver.pumpUntilIdle();
    EXPECT_EQ(order(), "Bank 1");
    EXPECT_EQ(cards(), "Bank* $5.00");
    EXPECT_EQ(countOf("Account"), 1u);
}

// The floating Add Account button covered the third card, and the list could not scroll it
// clear. Scrolled to its end, the list now shows its last card whole above the button.
TEST_F(AccountsScreen, TheLastCardScrollsClearOfTheAddButton)
{
    // As in the app: the screen's navigation sits in the tab bar, which the button stays above.
    screen = std::make_shared<AccountSummaryViewController>();
    screen->setRootViewCtrl_(frame);
    nav = std::make_shared<ui::NavigationController>();
    nav->setViewControllers({ screen }, false);
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({ nav });
    show(tabs);
    addAccount("Bank", { "5" });
    addAccount("Cash", { "7" });
    auto& table = *screen->accountSummaryTableView_()->tableView_();
    // Scrolled to its end, as far as the list goes with the strips its bars cover.
    table.setContentOffset(table.maximumContentOffset());
    driver.pumpUntilIdle();
    auto last = table.cellForRowAtIndexPath({ 0, 2 });
    ASSERT_TRUE(last);
    auto button = driver.findId("accounts.add");
    ASSERT_TRUE(button);
    const auto card = last->convertRect(last->bounds(), nullptr);
    const auto add = button->convertRect(button->bounds(), nullptr);
    EXPECT_LE(card.maxY(), add.minY()) << "the last card ends at " << card.maxY() << ", the button starts at "
                                       << add.minY();
}

// With three cards and the list at its top, the floating Add Account button lay over the third
// card's buttons and the keys skipped what it covered. The button's strip is a bar over the list
// now: every button of every card is a Tab stop, from the moment its card is added, and each
// one Tab reaches is scrolled out from under the Add button and the tab bar.
TEST_F(AccountsScreen, TabReachesEveryCardsButtonsClearOfTheAddButton)
{
    screen = std::make_shared<AccountSummaryViewController>();
    screen->setRootViewCtrl_(frame);
    nav = std::make_shared<ui::NavigationController>();
    nav->setViewControllers({ screen }, false);
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({ nav });
    show(tabs);
    auto& focus = window->keyboardFocus();
    auto& table = *screen->accountSummaryTableView_()->tableView_();
    auto inWindow
        = [](const ui::View& view) { return const_cast<ui::View&>(view).convertRect(view.bounds(), nullptr); };
    const auto add = inWindow(*driver.findId("accounts.add"));
    const double barTop = inWindow(tabs->tabBar()).minY();

    // "Rename 1" for the second card's Rename: the card buttons Tab visits in one round.
    auto cardButtonsByTab = [&](std::string& clearFaults) {
        std::set<std::string> seen;
        const auto stops = focus.chain().size() + 4; // the chain grows as the list scrolls
        for (std::size_t i = 0; i < stops; ++i) {
            driver.pressKey(ui::Key::Tab);
            auto* button = dynamic_cast<ui::Button*>(focus.focusedView());
            if (!button || button->tag() < AccountSwipeTableViewCell::kRenameTagBase)
                continue;
            const auto name = button->currentTitle() + " " + std::to_string(button->tag() % 1000);
            seen.insert(name);
            const auto shown = inWindow(*button);
            if (shown.intersects(add) || shown.maxY() > barTop)
                clearFaults += name + " lies from y " + std::to_string(shown.minY()) + " to "
                    + std::to_string(shown.maxY()) + "; ";
        }
        std::string text;
        for (const auto& name : seen)
            text += (text.empty() ? "" : ", ") + name;
        return text;
    };

    addAccount("Bank", { "5" });
    std::string faults;
    EXPECT_EQ(
        cardButtonsByTab(faults), "Currency 0, Currency 1, Delete 0, Delete 1, Rename 0, Rename 1, Reset 0, Reset 1")
        << "the new card's buttons are stops at once";
    addAccount("Cash", { "7" });
    table.setContentOffset(table.minimumContentOffset());
    driver.pumpUntilIdle();
    faults.clear();
    EXPECT_EQ(cardButtonsByTab(faults),
        "Currency 0, Currency 1, Currency 2, Delete 0, Delete 1, Delete 2, Rename 0, Rename 1, Rename 2, Reset 0, "
        "Reset 1, Reset 2");
    EXPECT_EQ(faults, "") << "covered by the Add button (from y " << add.minY() << ") or the tab bar (from y " << barTop
                          << ")";
}

// The test above reaches the third card only after the Tabs before it have scrolled the list, so
// it held nothing of the rule that keeps a stop under the Add button's strip in the order. With the
// list scrolled so that the Add button lies over the third card's buttons, those a click cannot
// reach at their centre are stops all the same, and the keys that focus one scroll it out from
// under the strip.
TEST_F(AccountsScreen, ButtonsUnderTheAddButtonAreStops)
{
    screen = std::make_shared<AccountSummaryViewController>();
    screen->setRootViewCtrl_(frame);
    nav = std::make_shared<ui::NavigationController>();
    nav->setViewControllers({ screen }, false);
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({ nav });
    show(tabs);
    addAccount("Bank", { "5" });
    addAccount("Cash", { "7" });
    auto& table = *screen->accountSummaryTableView_()->tableView_();
    auto inWindow = [](ui::View& view) { return view.convertRect(view.bounds(), nullptr); };
    const double barTop = inWindow(tabs->tabBar()).minY();
    // The third card's Currency brought under the middle of the Add button.
    table.setContentOffset(table.minimumContentOffset());
    driver.pumpUntilIdle();
    auto currency = driver.findTag(AccountSwipeTableViewCell::kCurrencyTagBase + 2);
    ASSERT_TRUE(currency);
    const auto add = inWindow(*driver.findId("accounts.add"));
    auto offset = table.minimumContentOffset();
    offset.y += inWindow(*currency).midY() - add.midY();
    table.setContentOffset(offset);
    driver.pumpUntilIdle();

    // The card buttons above the tab bar that a click at their centre does not reach.
    std::vector<ui::View*> covered;
    for (int row = 0; row < 3; ++row) {
        for (int base : { AccountSwipeTableViewCell::kRenameTagBase, AccountSwipeTableViewCell::kCurrencyTagBase,
                 AccountSwipeTableViewCell::kResetTagBase, AccountSwipeTableViewCell::kDeleteTagBase }) {
            auto button = driver.findTag(base + row);
            if (!button)
                continue;
            const auto shown = inWindow(*button);
            const ui::Point centre { shown.midX(), shown.midY() };
            auto* hit = window->hitTest(centre);
            if (centre.y < barTop && hit != button.get() && !(hit && hit->isDescendantOfView(button.get())))
                covered.push_back(button.get());
        }
    }
    ASSERT_FALSE(covered.empty()) << "nothing lies over a card's button";

    auto& focus = window->keyboardFocus();
    const auto chain = focus.chain();
    for (auto* button : covered) {
        EXPECT_TRUE(std::find(chain.begin(), chain.end(), button) != chain.end())
            << button->accessibilityLabel() << " is no stop while the strip lies over it";
    }
    auto* first = covered.front();
    ASSERT_TRUE(focus.focus(*first));
    driver.pumpUntilIdle();
    const auto shown = inWindow(*first);
    auto* hit = window->hitTest({ shown.midX(), shown.midY() });
    EXPECT_TRUE(hit == first || (hit && hit->isDescendantOfView(first)))
        << first->accessibilityLabel() << " stayed under the strip when the keys focused it";
}

// Moving the default flag used to end the process when its save failed.
TEST_F(AccountsScreen, AFailedDefaultChangeIsRolledBackAndShown)
{
    showAccounts();
    addAccount("Bank", { "5" });
    poisonNextSave();
    auto& table = *screen->accountSummaryTableView_()->tableView_();
    ASSERT_TRUE(driver.swipeView(table.cellForRowAtIndexPath({ 0, 1 }), ui::SwipeDirection::Right).isOk());
    driver.pumpUntilIdle();
    EXPECT_TRUE(driver.find("The default account could not be changed."));
    EXPECT_EQ(order(), "Home 1, Bank 0");
    EXPECT_EQ(frame->settled, 0);
}

TEST_F(AccountsScreen, Snapshots)
{
    const char* themes[] = { "Tallibo Light", "Tallibo Dark" };
    for (const char* theme : themes) {
        useTheme(theme);
        showAccounts();
        if (AccountManager().getAccountList().size() == 1) {
            addAccount("Bank", { "2", "0", "sign" });
            ASSERT_TRUE(AccountManager().setDefaultAccount(home).isOk());
        }
        screen->accountSummaryTableView_()->loadAccount();
        driver.pumpUntilIdle();
        const std::string suffix = AppThemeConfig::instance().isDarkThemeSelected() ? "dark" : "light";
        ASSERT_EQ(suffix, std::string(theme).substr(8) == "Dark" ? "dark" : "light") << theme;
        ASSERT_TRUE(driver.snapshot("accounts-screen-" + suffix + ".png").isOk());
        ASSERT_TRUE(driver.tapId("accounts.add").isOk());
        ASSERT_TRUE(driver.typeText("Savings").isOk());
        tapKeys({ "4", "2", "0" });
        ASSERT_TRUE(driver.snapshot("accounts-add-" + suffix + ".png").isOk());
        ASSERT_TRUE(driver.tap("Cancel").isOk());
        driver.pumpUntilIdle();
        ASSERT_TRUE(driver.tapTag(1 + AccountSwipeTableViewCell::kCurrencyTagBase).isOk());
        driver.advance(0.5);
        ASSERT_TRUE(driver.snapshot("accounts-currency-" + suffix + ".png").isOk());
        ASSERT_TRUE(driver.tap("Cancel").isOk());
        driver.pumpUntilIdle();
    }
}

class AccountsScreenOnTablet : public AccountsScreenTest {
protected:
    AccountsScreenOnTablet()
        : AccountsScreenTest("iPad")
    {
    }
};

TEST_F(AccountsScreenOnTablet, Snapshots)
{
    showAccounts();
    ASSERT_TRUE(driver.tapId("accounts.add").isOk());
    ASSERT_TRUE(driver.typeText("Savings").isOk());
    ASSERT_TRUE(driver.tapId("AccountEditView.done").isOk());
    driver.pumpUntilIdle();
    ASSERT_TRUE(driver.snapshot("accounts-screen-tablet.png").isOk());
    ASSERT_TRUE(driver.tapId("accounts.add").isOk());
    ASSERT_TRUE(driver.snapshot("accounts-add-tablet.png").isOk());
}

} // namespace

// A card's Rename, Currency, Reset and Delete could not be reached by keys: the list was one Tab
// stop and the buttons in its cells were none. Each is a stop now, in the card's reading order,
// named with its account (every card has the same four), and Space on one presses it.
TEST_F(AccountsScreen, TheButtonsOfEachCardAreTabStops)
{
    showAccounts();
    auto& focus = window->keyboardFocus();
    std::string names;
    for (auto* stop : focus.chain())
        names += stop->accessibilityLabel() + "|";
    for (const char* button : { "|Rename, Home|", "|Currency, Home|", "|Reset, Home|", "|Delete, Home|" })
        EXPECT_NE(("|" + names).find(button), std::string::npos) << button << " is no stop of " << names;
    for (int i = 0; i < 40 && (!focus.focusedView() || focus.focusedView()->accessibilityLabel() != "Currency, Home");
         ++i)
        driver.pressKey(ui::Key::Tab);
    ASSERT_TRUE(focus.focusedView());
    ASSERT_EQ(focus.focusedView()->accessibilityLabel(), "Currency, Home");
    ASSERT_TRUE(driver.typeText(" ").isOk());
    driver.advance(0.5);
    EXPECT_TRUE(popup<CurrencyListView>()) << "Space on Currency opened no chooser";
}
