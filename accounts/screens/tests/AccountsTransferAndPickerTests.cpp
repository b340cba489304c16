#include <algorithm>
#include <functional>

#include "platform/base/Defaults.h"
#include "platform/data/FetchRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"

#include "AccountsScreenFixture.h"
#include "accounts/AccountOpeningBalance.h"
#include "accounts/screens/AccountReorderTableView.h"
#include "accounts/screens/AccountSettingsManager.h"
#include "accounts/screens/AccountSummaryManager.h"
#include "accounts/screens/AccountSummaryTableView.h"
#include "accounts/screens/AccountSwipeTableViewCell.h"
#include "accounts/screens/AccountTransferView.h"
#include "accounts/screens/ReorderingTipView.h"
#include "accounts/screens/SelectAccountView.h"
#include "accounts/screens/SelectAccountViewCtrl.h"
#include "accounts/screens/TransferDateView.h"
#include "history/RecentTransactionControl.h"
#include "interface/AppThemeConfig.h"
#include "interface/TextContrast.h"
#include "interface/accounts/AccountPickerViewCtrl.h"
#include "interface/accounts/AccountSelectionView.h"
#include "interface/keypads/VXDeciBoardView.h"

namespace {

using accountstest::AccountsScreenTest;
using storetest::at;
using storetest::dec;

// Three accounts besides Home: Bank (EUR) with 100 of opening balance, Cash with 20, Card empty;
// the order Home, Bank, Cash, Card.
class AccountsMore : public AccountsScreenTest {
protected:
    explicit AccountsMore(const char* device = "iPhone 6")
        : AccountsScreenTest(device)
    {
    }

    void SetUp() override
    {
        AccountsScreenTest::SetUp();
        for (const auto& [name, currency, opening] :
            { std::tuple { "Bank", "EUR", "100" }, { "Cash", "USD", "20" }, { "Card", "USD", "0" } }) {
            auto account = AccountManager().addAccountWithName(name, base::Clock::now(), currency, 0);
            ASSERT_TRUE(account);
            ASSERT_TRUE(AccountReordering().appendAccount(account->text("accountId"), name).isOk());
            ASSERT_TRUE(AccountOpeningBalance().saveInitialBal(account, true, dec(opening)).isOk());
        }
    }

    std::shared_ptr<AccountRecord> account(const char* name) const
    {
        return AccountManager().getAccountForAccountName(name);
    }

    template <typename Popup> std::shared_ptr<Popup> topmost(ui::View& parent) const
    {
        for (auto it = parent.subviews().rbegin(); it != parent.subviews().rend(); ++it) {
            if (auto found = std::dynamic_pointer_cast<Popup>(*it))
                return found;
        }
        return nullptr;
    }

    // "Home 0, Bank 100, Cash 20, Card 0": each account's balance by the store's rule.
    static std::string balances()
    {
        std::string text;
        for (const auto& account : AccountManager().getAccountOrder()) {
            text += (text.empty() ? "" : ", ") + account->text("name") + " "
                + (account->decimal("totalIncome") - account->decimal("totalExpense")).toString();
        }
        return text;
    }

    std::shared_ptr<AccountTransferView> openTransfer()
    {
        auto transfer = AccountTransferView::make({ { 0, 0 }, window->bounds().size }, frame, {});
        window->presentOverlay(transfer);
        driver.pumpUntilIdle();
        return transfer;
    }

    // Taps the transfer popup's row of this title.
    void tapRow(AccountTransferView& transfer, const std::string& title)
    {
        const auto titles = transfer.rowTitles();
        const auto found = std::find(titles.begin(), titles.end(), title);
        ASSERT_NE(found, titles.end()) << title;
        auto cell = transfer.tableView_()->cellForRowAtIndexPath({ 0, int(found - titles.begin()) });
        ASSERT_TRUE(cell) << title;
        auto status = driver.tapView(cell);
        ASSERT_TRUE(status.isOk()) << title << ": " << status.message();
        driver.pumpUntilIdle();
    }

    // Picks an account for the From or To row through the single-account picker.
    void pick(AccountTransferView& transfer, const char* row, const char* name)
    {
        tapRow(transfer, row);
        auto picker = topmost<SelectAccountView>(transfer);
        ASSERT_TRUE(picker) << row;
        EXPECT_FALSE(picker->isDoneShown());
        auto& table = *std::dynamic_pointer_cast<ui::TableView>(driver.findId("SelectAccountView.table"));
        int found = -1;
        for (int i = 0; i < table.numberOfRowsInSection(0); ++i) {
            if (auto cell = table.cellForRowAtIndexPath({ 0, i }); cell && cell->textLabel().text() == name)
                found = i;
        }
        ASSERT_GE(found, 0) << name;
        picker->didSelectRowAtIndexPath(table, { 0, found });
        EXPECT_TRUE(picker->isDoneShown());
        ASSERT_TRUE(driver.tapId("SelectAccountView.done").isOk());
        driver.pumpUntilIdle();
        EXPECT_FALSE(topmost<SelectAccountView>(transfer));
    }

    void typeAmount(AccountTransferView& transfer, const char* keys, const char* row = "Amount")
    {
        tapRow(transfer, row);
        for (const char* key = keys; *key; ++key) {
            const std::string id = *key == '.' ? "point" : std::string(1, *key);
            ASSERT_TRUE(driver.tapId("VXDeciBoardView." + id).isOk()) << id;
        }
    }

    std::size_t transferRows(const char* entity)
    {
        data::FetchRequest request { entity };
        request.setPredicate(data::Predicate::format("category == %@", { std::string("Account Transfer") }));
        base::Status error;
        return context->executeFetchEx(request, error).size();
    }

    // See the test of that name.
    void checkKeysEndTheAmountTyping(const std::string& device);

    // Taps Done and answers the message shown (then dismissed), or "" when none.
    std::string doneMessage(const std::vector<std::string>& expected)
    {
        EXPECT_TRUE(driver.tapId("AccountTransferView.done").isOk());
        driver.pumpUntilIdle();
        for (const auto& message : expected) {
            if (driver.find(message)) {
                EXPECT_TRUE(driver.tap("Ok").isOk());
                driver.pumpUntilIdle();
                return message;
            }
        }
        return "";
    }
};

// Faulty input used to close the popup silently or book by name; each case must keep the popup
// open with its message and book nothing.
TEST_F(AccountsMore, TransferRefusalsKeepThePopupOpenWithTheirMessage)
{
    showAccounts();
    const std::vector<std::string> messages { "Please select the accounts to transfer between.",
        "Please select two different accounts", "Please enter the amount to transfer.",
        "Negative Balance is not allowed during transfer", "Select an end date greater than start date" };
    auto transfer = openTransfer();
    EXPECT_EQ(doneMessage(messages), messages[0]);
    pick(*transfer, "From", "Cash");
    pick(*transfer, "To", "Cash");
    EXPECT_EQ(doneMessage(messages), messages[1]);
    pick(*transfer, "To", "Card");
    EXPECT_EQ(doneMessage(messages), messages[2]);
    // 20.01 is one cent more than Cash holds: the check is exact.
    typeAmount(*transfer, "20.01");
    EXPECT_EQ(transfer->amount(), dec("20.01"));
    EXPECT_EQ(doneMessage(messages), messages[3]);
    transfer->didSelectRecurringType("Monthly");
    transfer->setRecurring_until_(at(2026, 3, 1));
    transfer->setIsForever_(false);
    base::Defaults::standard().setBool(true, "AccountNegativeTransfer");
    EXPECT_EQ(doneMessage(messages), messages[4]);
    EXPECT_TRUE(topmost<AccountTransferView>(*window));
    EXPECT_EQ(transferRows("Expense") + transferRows("Income"), 0u);
    EXPECT_EQ(balances(), "Home 0, Bank 100, Cash 20, Card 0");
}

// The popup booked into an account deleted after it was picked, where the full-screen form
// refused; it now refuses too, on either side, names the account and books nothing.
TEST_F(AccountsMore, ATransferWithADeletedAccountIsRefused)
{
    showAccounts();
    const std::vector<std::string> messages { "Please select the accounts to transfer between.",
        "Negative Balance is not allowed during transfer", "The transfer could not be saved. Please try again." };
    struct Case {
        const char* from;
        const char* to;
        const char* deleted;
    };
    for (const auto& c : { Case { "Cash", "Card", "Card" }, Case { "Cash", "Home", "Cash" } }) {
        auto transfer = openTransfer();
        pick(*transfer, "From", c.from);
        pick(*transfer, "To", c.to);
        typeAmount(*transfer, "5");
        ASSERT_TRUE(AccountSummaryManager().deleteAccount(account(c.deleted)).isOk()) << c.deleted;
        const std::string gone = "The account \"" + std::string(c.deleted)
            + "\" was deleted by another program. Choose another account for this transfer.";
        auto shown = messages;
        shown.insert(shown.begin(), gone);
        EXPECT_EQ(doneMessage(shown), gone) << c.deleted << " deleted";
        EXPECT_TRUE(topmost<AccountTransferView>(*window)) << c.deleted << " deleted";
        EXPECT_EQ(transferRows("Expense") + transferRows("Income"), 0u) << c.deleted << " deleted";
        transfer->cancelButtonTapped();
        driver.pumpUntilIdle();
        ASSERT_TRUE(driver.tap("Discard").isOk()) << c.deleted << " deleted: the typed amount was not asked about";
        driver.pumpUntilIdle();
    }
    EXPECT_EQ(balances(), "Home 0, Bank 100");
}

// A transfer booked on an account another program had deleted (on a connection of its own, so the
// sheet still showed it) was refused with words about choosing accounts, or about trying again.
// The sheet now names the account that is gone, keeps its amount and books nothing; with another
// account chosen in its place the transfer goes in once. So it is after the app's 2-second pass
// folded the delete in, when the sheet's account is known as deleted before any save: that used
// to say only "Please select the accounts to transfer between.".
TEST_F(AccountsMore, ATransferOnAnAccountAnotherProgramDeletedNamesIt)
{
    showAccounts();
    const char* const kGone
        = "The account \"Euro Savings\" was deleted by another program. Choose another account for this transfer.";
    struct Case {
        const char* from;
        const char* to;
        const char* side; // the row of the deleted account
        const char* instead; // the account chosen in its place
        bool folded; // the app's pass has folded the delete in before Done
    };
    const Case cases[] = {
        { "Euro Savings", "Card", "From", "Cash", false },
        { "Cash", "Euro Savings", "To", "Card", false },
        { "Euro Savings", "Card", "From", "Cash", true },
        { "Cash", "Euro Savings", "To", "Card", true },
    };
    std::size_t booked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.side) + (c.folded ? ", folded in" : ""));
        auto savings = AccountManager().addAccountWithName("Euro Savings", base::Clock::now(), "USD", 0);
        ASSERT_TRUE(savings);
        ASSERT_TRUE(AccountReordering().appendAccount(savings->text("accountId"), "Euro Savings").isOk());
        ASSERT_TRUE(AccountOpeningBalance().saveInitialBal(savings, true, dec("50")).isOk());
        auto transfer = openTransfer();
        pick(*transfer, "From", c.from);
        pick(*transfer, "To", c.to);
        typeAmount(*transfer, "5");
        transfer->closeDecimalPad();
        driver.pumpUntilIdle();

        // Another program deletes it, on a connection of its own.
        {
            base::Status error;
            auto otherStore = data::Store::open(context->store()->path(), context->store()->model(), error);
            ASSERT_TRUE(otherStore) << error.message();
            auto other = data::Context::make(otherStore);
            data::FetchRequest request { "Account" };
            request.setPredicate(data::Predicate::format("name == %@", { std::string("Euro Savings") }));
            auto found = other->executeFetchEx(request, error);
            ASSERT_EQ(found.size(), 1u);
            other->deleteObject(found.front());
            ASSERT_TRUE(other->save().isOk());
        }
        if (c.folded)
            ASSERT_TRUE(context->noticeChangesElsewhere());

        EXPECT_EQ(doneMessage({ kGone, "Please select the accounts to transfer between.",
                      "The transfer could not be saved. Please try again." }),
            kGone);
        EXPECT_EQ(topmost<AccountTransferView>(*window), transfer) << "the sheet closed";
        EXPECT_EQ(transfer->amount(), dec("5")) << "the amount was lost";
        EXPECT_EQ(transferRows("Expense") + transferRows("Income"), booked) << "something was booked";

        pick(*transfer, c.side, c.instead);
        EXPECT_EQ(doneMessage({ kGone }), "");
        EXPECT_FALSE(topmost<AccountTransferView>(*window)) << "the sheet stayed after booking";
        booked += 2;
        EXPECT_EQ(transferRows("Expense") + transferRows("Income"), booked);
    }
    EXPECT_EQ(balances(), "Home 0, Bank 100, Cash 0, Card 20");
}

// The "Select Account" popup open across another program's delete still listed Euro Savings
// seconds later, and let it be chosen. Once the store folds the delete in, the open popup drops
// it; when it was the ticked account nothing is ticked any more and Close shows in place of Done,
// so that no form is handed an account that is gone.
TEST_F(AccountsMore, TheAccountPopupDropsAnAccountAnotherProgramDeleted)
{
    showAccounts();
    struct Case {
        const char* name;
        const char* opensOn;
        const char* ticks; // the row tapped before the delete, or nothing
        bool doneAfter;
    };
    const Case cases[] = {
        { "opened on it", "Euro Savings", nullptr, false },
        { "ticked by a tap", "Cash", "Euro Savings", false },
        { "another account ticked", "Euro Savings", "Card", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto savings = AccountManager().addAccountWithName("Euro Savings", base::Clock::now(), "USD", 0);
        ASSERT_TRUE(savings);
        auto picker = SelectAccountView::make(window->bounds(), { 20, 200, 300, 44 }, account(c.opensOn));
        window->presentOverlay(picker);
        driver.advance(1);
        // The popup is the data source of its list; a table of the test's own reads its rows.
        ui::TableView table;
        auto nameAt = [&](int row) {
            return picker->cellForRowAtIndexPath(table, ui::IndexPath::forRow(row, 0))->textLabel().text();
        };
        auto rows = [&] {
            std::string text;
            for (int row = 0; row < picker->numberOfRowsInSection(table, 0); ++row)
                text += (text.empty() ? "" : ", ") + nameAt(row);
            return text;
        };
        if (c.ticks) {
            for (int row = 0; row < picker->numberOfRowsInSection(table, 0); ++row) {
                if (nameAt(row) == c.ticks)
                    picker->didSelectRowAtIndexPath(table, ui::IndexPath::forRow(row, 0));
            }
        }
        EXPECT_NE(rows().find("Euro Savings"), std::string::npos) << rows();

        {
            base::Status error;
            auto otherStore = data::Store::open(context->store()->path(), context->store()->model(), error);
            ASSERT_TRUE(otherStore) << error.message();
            auto other = data::Context::make(otherStore);
            auto gone = other->existingObject("Account", savings->id());
            ASSERT_TRUE(gone);
            other->deleteObject(gone);
            ASSERT_TRUE(other->save().isOk());
        }
        ASSERT_TRUE(context->noticeChangesElsewhere());
        driver.pumpUntilIdle();

        EXPECT_EQ(rows().find("Euro Savings"), std::string::npos) << rows();
        EXPECT_EQ(picker->isDoneShown(), c.doneAfter);
        EXPECT_EQ(picker->selectedAccount_() == savings, false) << "the deleted account is still ticked";
        picker->removeFromSuperview();
        driver.pumpUntilIdle();
    }
}

// Cancel and Escape on a sheet with a typed amount or comment ask first: Keep Editing leaves the
// sheet and what was typed, Discard closes it without booking; an untouched sheet closes at once.
// A comment typed without an amount is asked about too.
TEST_F(AccountsMore, CancellingATypedTransferAsksFirst)
{
    showAccounts();
    auto untouched = openTransfer();
    untouched->cancelButtonTapped();
    driver.pumpUntilIdle();
    EXPECT_FALSE(driver.find("Discard what you typed?")) << "an untouched sheet asked";
    EXPECT_FALSE(topmost<AccountTransferView>(*window)) << "an untouched sheet stayed";

    struct Case {
        const char* typed;
        const char* amount; // nothing: none typed
        const char* comment; // nothing: none typed
    };
    const Case cases[] = {
        { "an amount and a comment", "5", "rent share" },
        { "an amount alone", "5", nullptr },
        { "a comment alone", nullptr, "rent share" },
    };
    for (const auto& c : cases) {
        for (bool byEscape : { false, true }) {
            const std::string how = std::string(c.typed) + (byEscape ? ", Escape" : ", Cancel");
            auto transfer = openTransfer();
            pick(*transfer, "From", "Cash");
            pick(*transfer, "To", "Home");
            if (c.amount) {
                typeAmount(*transfer, c.amount);
                transfer->closeDecimalPad();
            }
            if (c.comment)
                transfer->didCommentsEntered(c.comment);
            auto cancel = [&] {
                if (byEscape)
                    (void)transfer->performCancelAction();
                else
                    transfer->cancelButtonTapped();
                driver.pumpUntilIdle();
            };
            cancel();
            ASSERT_TRUE(driver.find("Discard what you typed?")) << how << ": nothing was asked";
            ASSERT_TRUE(driver.tap("Keep Editing").isOk()) << how;
            driver.pumpUntilIdle();
            EXPECT_EQ(topmost<AccountTransferView>(*window), transfer) << how << ": Keep Editing closed the sheet";
            EXPECT_EQ(transfer->amount(), dec(c.amount ? c.amount : "0")) << how << ": Keep Editing lost the amount";
            cancel();
            ASSERT_TRUE(driver.tap("Discard").isOk()) << how;
            driver.pumpUntilIdle();
            EXPECT_FALSE(topmost<AccountTransferView>(*window)) << how << ": Discard left the sheet";
            EXPECT_EQ(transferRows("Expense") + transferRows("Income"), 0u)
                << how << ": a discarded transfer was booked";
        }
    }
}

// A transfer the store failed to book is told in the sheet's own words, never in the log's text,
// and the sheet stays with nothing booked.
TEST_F(AccountsMore, AFailedBookingIsToldInWordsOfItsOwn)
{
    showAccounts();
    auto transfer = openTransfer();
    pick(*transfer, "From", "Cash");
    pick(*transfer, "To", "Card");
    typeAmount(*transfer, "5");
    transfer->closeDecimalPad();
    poisonNextSave();
    ASSERT_TRUE(driver.tapId("AccountTransferView.done").isOk());
    driver.advance(1);
    EXPECT_TRUE(driver.find("The transfer could not be saved. Please try again.")) << driver.dumpTree();
    EXPECT_EQ(driver.dumpTree().find("Poison"), std::string::npos) << "the log's text is shown";
    ASSERT_TRUE(driver.tap("Ok").isOk());
    driver.advance(1);
    EXPECT_EQ(topmost<AccountTransferView>(*window), transfer) << "the sheet closed";
    EXPECT_EQ(transferRows("Expense") + transferRows("Income"), 0u);
    EXPECT_EQ(balances(), "Home 0, Bank 100, Cash 20, Card 0");
}

TEST_F(AccountsMore, ATransferBooksBothLegsAndOneReminderAndFormatsInTheSourceCurrency)
{
    showAccounts();
    auto transfer = openTransfer();
    pick(*transfer, "From", "Bank");
    pick(*transfer, "To", "Cash");
    typeAmount(*transfer, "40.5");
    typeAmount(*transfer, "44", "Amount Received");
    // The amount shows in the source account's currency, euros, not the default account's; what
    // arrives shows in the target's, dollars.
    EXPECT_NE(transfer->rowValue(2).find("€"), std::string::npos) << transfer->rowValue(2);
    EXPECT_EQ(transfer->rowValue(3), "$44.00");
    transfer->didSelectNotification("1 hour before");
    ASSERT_TRUE(driver.tapId("AccountTransferView.done").isOk());
    driver.pumpUntilIdle();
    EXPECT_FALSE(topmost<AccountTransferView>(*window));
    EXPECT_EQ(balances(), "Home 0, Bank 59.5, Cash 64, Card 0");
    EXPECT_EQ(transferRows("Expense"), 1u);
    EXPECT_EQ(transferRows("Income"), 1u);
    // One transfer, one reminder (it used to make one per leg).
    EXPECT_EQ(calendar->events().size(), 1u);
}

// 40.5 euros used to arrive as 40.5 dollars: the popup moved one number between two currencies.
// It now asks for the amount received and books each leg in its own currency; between accounts
// of one currency it asks nothing more and moves one number.
TEST_F(AccountsMore, ATransferAcrossCurrenciesAsksForTheAmountReceived)
{
    showAccounts();
    const std::vector<std::string> messages {
        "Please enter the amount received, in the currency of the account it goes to.",
        "A repeating transfer needs two accounts of the same currency."
    };
    auto transfer = openTransfer();
    pick(*transfer, "From", "Bank");
    pick(*transfer, "To", "Cash");
    EXPECT_EQ(transfer->rowTitles(),
        (std::vector<std::string> {
            "From", "To", "Amount", "Amount Received", "Date", "Recurring", "Notification", "Comments" }));
    typeAmount(*transfer, "40.5");
    EXPECT_EQ(doneMessage(messages), messages[0]);
    typeAmount(*transfer, "44", "Amount Received");
    EXPECT_EQ(transfer->amount(), dec("40.5"));
    EXPECT_EQ(transfer->receivedAmount(), dec("44"));
    transfer->didSelectRecurringType("Monthly");
    EXPECT_EQ(doneMessage(messages), messages[1]);
    EXPECT_EQ(transferRows("Expense") + transferRows("Income"), 0u);
    transfer->didSelectRecurringType("None");
    // Another target of the same currency keeps what was typed for it; one of another drops it.
    pick(*transfer, "To", "Card");
    EXPECT_EQ(transfer->receivedAmount(), dec("44"));
    EXPECT_EQ(doneMessage(messages), "");
    EXPECT_FALSE(topmost<AccountTransferView>(*window));
    EXPECT_EQ(balances(), "Home 0, Bank 59.5, Cash 20, Card 44");

    auto plain = openTransfer();
    pick(*plain, "From", "Cash");
    pick(*plain, "To", "Card");
    EXPECT_EQ(plain->rowTitles(),
        (std::vector<std::string> { "From", "To", "Amount", "Date", "Recurring", "Notification", "Comments" }));
    typeAmount(*plain, "5");
    EXPECT_EQ(doneMessage(messages), "");
    EXPECT_EQ(balances(), "Home 0, Bank 59.5, Cash 15, Card 49");

    // A target of another currency drops what was typed for the old one.
    auto changed = openTransfer();
    pick(*changed, "From", "Bank");
    pick(*changed, "To", "Cash");
    typeAmount(*changed, "1", "Amount Received");
    pick(*changed, "To", "Bank");
    pick(*changed, "To", "Cash");
    EXPECT_EQ(changed->receivedAmount(), dec("0"));
    EXPECT_EQ(changed->rowValue(3), "$0.00");
}

// The transfer popup's keypad ignored the keyboard, while the add popup takes it.
TEST_F(AccountsMore, TheTransferKeypadTakesKeyboardDigits)
{
    showAccounts();
    auto transfer = openTransfer();
    tapRow(*transfer, "Amount");
    ASSERT_TRUE(transfer->amountDecimalPad());
    ASSERT_TRUE(driver.typeText("12.5").isOk());
    driver.pressKey(ui::Key::Backspace);
    ASSERT_TRUE(driver.typeText("7x").isOk());
    EXPECT_EQ(transfer->amount(), dec("12.7"));
    EXPECT_EQ(transfer->rowValue(2), "$12.70");
    // Closed, the keypad takes nothing more.
    tapRow(*transfer, "Date");
    EXPECT_FALSE(transfer->amountDecimalPad());
    (void)driver.typeText("9");
    EXPECT_EQ(transfer->amount(), dec("12.7"));
}

// Ctrl+S and Ctrl+Enter pressed while the keypad was still open passed the keypad by, and booked
// nothing: they book the transfer with the amount the keypad shows, once, and the sheet closes.
TEST_F(AccountsMore, SaveKeysOnTheOpenKeypadBookTheTransferOnce)
{
    struct Case {
        const char* name;
        std::function<void(host::Driver&)> press;
        const char* amount; // typed on the keypad
        const char* balances; // after the booking
    };
    const Case cases[] = {
        { "Ctrl+S", [](host::Driver& keys) { keys.pressShortcut(U's'); }, "12.5",
            "Home 0, Bank 100, Cash 7.5, Card 12.5" },
        { "Ctrl+Enter", [](host::Driver& keys) { keys.pressKey(ui::Key::Return, false, true); }, "2.5",
            "Home 0, Bank 100, Cash 5, Card 15" },
    };
    showAccounts();
    std::size_t booked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto transfer = openTransfer();
        pick(*transfer, "From", "Cash");
        pick(*transfer, "To", "Card");
        tapRow(*transfer, "Amount");
        ASSERT_TRUE(driver.typeText(c.amount).isOk());
        ASSERT_TRUE(transfer->amountDecimalPad()) << "the keypad closed before the save key";
        c.press(driver);
        driver.pumpUntilIdle();
        EXPECT_FALSE(topmost<AccountTransferView>(*window)) << "the sheet stayed";
        EXPECT_FALSE(transfer->amountDecimalPad()) << "the keypad stayed";
        ++booked;
        EXPECT_EQ(transferRows("Expense"), booked);
        EXPECT_EQ(transferRows("Income"), booked);
        EXPECT_EQ(balances(), c.balances);
    }
}

// The keypad did not show which row it typed into, and "Amount Received" showed a dollar sign
// for euros: the row typed into stands out in the selection colour (and reads there) while the
// keypad is up, and each amount row shows the sign of its own account's currency.
TEST_F(AccountsMore, TheKeypadMarksItsRowAndAmountIconsFollowTheCurrency)
{
    showAccounts();
    auto transfer = openTransfer();
    pick(*transfer, "From", "Cash");
    pick(*transfer, "To", "Bank");
    ASSERT_EQ(transfer->rowTitles()[3], "Amount Received");
    EXPECT_EQ(transfer->rowIconName(2), "ie_amount.png") << "dollars";
    EXPECT_EQ(transfer->rowIconName(3), "ie_amount_euro") << "euros";
    ASSERT_TRUE(ui::Image::named(transfer->rowIconName(3))) << "the icon font has the sign";

    const auto theme = AppThemeConfig::instance().getTheme();
    const auto cards = theme->bg_color_set_.text_bg_color_;
    const auto marked = theme->common_color_set_.selection_color_;
    ASSERT_NE(cards, marked);
    auto background = [&](int row) {
        auto cell = transfer->tableView_()->cellForRowAtIndexPath({ 0, row });
        return cell ? cell->backgroundColor().hexString() : std::string("(no cell)");
    };
    EXPECT_EQ(background(3), cards.hexString());
    tapRow(*transfer, "Amount Received");
    ASSERT_TRUE(transfer->amountDecimalPad());
    EXPECT_EQ(background(3), marked.hexString()) << "the row typed into";
    EXPECT_EQ(background(2), cards.hexString());
    auto cell = transfer->tableView_()->cellForRowAtIndexPath({ 0, 3 });
    EXPECT_GE(contrastRatio(cell->detailTextLabel().textColor(), marked), kMinimumTextContrast);
    tapRow(*transfer, "Amount");
    EXPECT_EQ(background(2), marked.hexString()) << "the keypad moved to Amount";
    EXPECT_EQ(background(3), cards.hexString());
    tapRow(*transfer, "Date");
    EXPECT_FALSE(transfer->amountDecimalPad());
    EXPECT_EQ(background(2), cards.hexString()) << "no mark once the keypad is gone";
}

TEST_F(AccountsMore, TheRecurringUntilRowComesAndGoesWithTheRepetition)
{
    showAccounts();
    auto transfer = openTransfer();
    const std::vector<std::string> plain { "From", "To", "Amount", "Date", "Recurring", "Notification", "Comments" };
    EXPECT_EQ(transfer->rowTitles(), plain);
    transfer->didSelectRecurringType("Weekly");
    EXPECT_EQ(transfer->rowTitles().size(), 8u);
    EXPECT_EQ(transfer->rowTitles()[5], "Recurring Until");
    EXPECT_EQ(transfer->rowValue(5), "Forever");
    tapRow(*transfer, "Recurring Until");
    auto dates = topmost<TransferDateView>(*transfer);
    ASSERT_TRUE(dates);
    dates->datePicker().setDate(at(2026, 6, 30));
    ASSERT_TRUE(driver.tapId("TransferDateView.save").isOk());
    EXPECT_FALSE(transfer->isForever());
    EXPECT_EQ(transfer->rowValue(5), "30-Jun-2026");
    transfer->didSelectRecurringType("None");
    EXPECT_EQ(transfer->rowTitles(), plain);
}

TEST_F(AccountsMore, ReorderingMovesOneAccountAtATimeAlsoAfterADeletion)
{
    showAccounts();
    ASSERT_TRUE(driver.tapId("accounts.reorderButton").isOk());
    driver.pumpUntilIdle();
    ASSERT_TRUE(screen->canReorder_());
    // The tip shows until it is closed once.
    ASSERT_TRUE(topmost<ReorderingTipView>(*window));
    ASSERT_TRUE(driver.tapId("ReorderingTipView.close").isOk());
    driver.pumpUntilIdle();
    EXPECT_EQ(AccountSettingsManager::showReorderTip(), "NO");

    auto& reorder = *screen->accountReorderTableView_();
    struct Move {
        int from;
        int to;
        const char* order;
    };
    // Quick successive moves (as a fast drag makes them), and moves over several rows.
    const Move moves[] = {
        { 3, 2, "Home, Bank, Card, Cash" },
        { 2, 1, "Home, Card, Bank, Cash" },
        { 0, 3, "Card, Bank, Cash, Home" },
        { 3, 0, "Home, Card, Bank, Cash" },
    };
    const auto names = [](const std::vector<std::shared_ptr<AccountRecord>>& accounts) {
        std::string text;
        for (const auto& account : accounts)
            text += (text.empty() ? "" : ", ") + account->text("name");
        return text;
    };
    for (const auto& move : moves) {
        reorder.moveAccount(move.from, move.to);
        EXPECT_EQ(names(reorder.accountOrderList_()), move.order) << move.from << "->" << move.to;
    }
    // The store follows, the moves saved in the order they were made.
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(names(AccountManager().getAccountOrder()), "Home, Card, Bank, Cash");
    // Back in summary mode the cards follow the order just made.
    ASSERT_TRUE(driver.tapId("accounts.reorderButton").isOk());
    driver.pumpUntilIdle();
    EXPECT_EQ(names(screen->accountSummaryTableView_()->accountList_()), "Home, Card, Bank, Cash");

    // After a deletion the positions close up and moves still land where dragged.
    ASSERT_TRUE(AccountSummaryManager().deleteAccount(account("Card")).isOk());
    ASSERT_TRUE(driver.tapId("accounts.reorderButton").isOk());
    driver.pumpUntilIdle();
    EXPECT_FALSE(topmost<ReorderingTipView>(*window));
    reorder.moveAccount(2, 0);
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(names(AccountManager().getAccountOrder()), "Cash, Home, Bank");
}

// A drag used to be written to the order store by row number. The store counts positions, and
// they differ from rows when it keeps the row of an account that is gone (the list skips it):
// the wrong account then moved. The drag is made of real pointer events: a press held past the
// list's 0.2 s, a slow move over the row above, a lift.
TEST_F(AccountsMore, ADragMovesTheDraggedAccountAlsoPastAnOrderRowWithoutAccount)
{
    ASSERT_TRUE(AccountReordering().add({ "gone-id", "Gone", -1, "" }).isOk());
    AccountSettingsManager::setShowReorderTip("NO");
    showAccounts();
    ASSERT_TRUE(driver.tapId("accounts.reorderButton").isOk());
    driver.pumpUntilIdle();
    auto& reorder = *screen->accountReorderTableView_();
    auto& table = *reorder.tableView_();
    const auto names = [](const std::vector<std::shared_ptr<AccountRecord>>& accounts) {
        std::string text;
        for (const auto& account : accounts)
            text += (text.empty() ? "" : ", ") + account->text("name");
        return text;
    };
    ASSERT_EQ(names(reorder.accountOrderList_()), "Home, Bank, Cash, Card");
    const auto centreOf = [&](int row) {
        return table.convertRect(table.rectForRowAtIndexPath({ 0, row }), nullptr).center();
    };
    struct Drag {
        int from;
        int to;
        const char* order;
    };
    const Drag drags[] = {
        { 3, 2, "Home, Bank, Card, Cash" },
        { 0, 1, "Bank, Home, Card, Cash" },
        { 1, 3, "Bank, Card, Cash, Home" },
    };
    for (const auto& drag : drags) {
        driver.drag(centreOf(drag.from), centreOf(drag.to), 3.0, 10);
        driver.pumpUntilIdle();
        EXPECT_FALSE(reorder.isDragging()) << drag.from << "->" << drag.to;
        EXPECT_EQ(names(reorder.accountOrderList_()), drag.order) << drag.from << "->" << drag.to;
        EXPECT_EQ(names(AccountManager().getAccountOrder()), drag.order) << drag.from << "->" << drag.to;
    }
    // A quick flick is no press: nothing moves.
    driver.drag(centreOf(3), centreOf(0), 0.1, 5);
    driver.pumpUntilIdle();
    EXPECT_EQ(names(AccountManager().getAccountOrder()), "Bank, Card, Cash, Home");
}

// The app may run on an account as its default that the store does not flag (the frame falls
// back on one when none is flagged). That account is the default as far as deleting goes.
TEST_F(AccountsMore, TheAccountTheAppUsesAsDefaultCannotBeDeleted)
{
    showAccounts();
    frame->account = account("Bank");
    AccountSummaryManager manager;
    manager.setRootViewCtrl_(frame);
    EXPECT_TRUE(manager.isDefaultAccount(account("Bank")));
    EXPECT_FALSE(manager.deleteAccount(account("Bank")).isOk());
    EXPECT_TRUE(account("Bank"));
    EXPECT_FALSE(manager.deleteAccount(account("Home")).isOk()) << "the flagged one stays the default too";
    EXPECT_TRUE(manager.deleteAccount(account("Card")).isOk());
    EXPECT_EQ(order(), "Home 1, Bank 0, Cash 0");
}

// Reset deletes every row of the account; the recent-transactions list must be rebuilt with it.
TEST_F(AccountsMore, ResetAsksThenEmptiesTheAccountAndRefreshesItsRecentList)
{
    auto recentOfCash = [&] { return RecentTransactionControl().recentQueueForAccount(account("Cash")); };
    const auto listed = recentOfCash();
    ASSERT_TRUE(listed);
    ASSERT_FALSE(listed->getAll().empty()) << "Cash's opening balance is a row of its list";
    showAccounts();
    const auto& accounts = screen->accountSummaryTableView_()->accountList_();
    const auto cash = std::find(accounts.begin(), accounts.end(), account("Cash"));
    ASSERT_NE(cash, accounts.end());
    const int row = int(cash - accounts.begin());
    auto& table = *screen->accountSummaryTableView_()->tableView_();
    table.scrollToRowAtIndexPath({ 0, row }, ui::TableViewScrollPosition::Top, false);
    driver.pumpUntilIdle();
    auto tapped = driver.tapTag(AccountSwipeTableViewCell::kResetTagBase + row);
    ASSERT_TRUE(tapped.isOk()) << tapped.message();
    driver.pumpUntilIdle();
    ASSERT_TRUE(driver.find("All of your data for 'Cash' will be deleted. Do you want to proceed ?"));
    ASSERT_TRUE(driver.tap("Cancel").isOk());
    driver.pumpUntilIdle();
    EXPECT_EQ(balances(), "Home 0, Bank 100, Cash 20, Card 0");
    EXPECT_EQ(recentOfCash()->getAll(), listed->getAll()) << "Cancel changes nothing";

    ASSERT_TRUE(driver.tapTag(AccountSwipeTableViewCell::kResetTagBase + row).isOk());
    driver.pumpUntilIdle();
    ASSERT_TRUE(driver.tap("OK").isOk());
    driver.pumpUntilIdle();
    EXPECT_EQ(balances(), "Home 0, Bank 100, Cash 0, Card 0");
    auto rebuilt = recentOfCash();
    EXPECT_NE(rebuilt, listed) << "the reset's save rebuilt the list";
    EXPECT_TRUE(rebuilt->getAll().empty());
}

TEST_F(AccountsMore, TheSwitcherMovesTheDefaultOnlyOnDone)
{
    showAccounts();
    struct Listener : AccountSelectionViewDelegate {
        void didAccountSelected(const std::shared_ptr<AccountRecord>& account) override { told = account; }
        std::shared_ptr<AccountRecord> told;
    };
    auto listener = std::make_shared<Listener>();
    auto sheet = AccountSelectionView::make({ { 0, 0 }, window->bounds().size }, frame, home);
    sheet->setSelectionDelegate_(listener);
    window->presentOverlay(sheet);
    driver.pumpUntilIdle();
    // Listed by name, whatever the user's order.
    auto& table = *sheet->tableView_();
    std::string listed;
    for (int i = 0; i < table.numberOfRowsInSection(0); ++i)
        listed += table.cellForRowAtIndexPath({ 0, i })->textLabel().text() + " ";
    EXPECT_EQ(listed, "Bank Card Cash Home ");
    sheet->didSelectRowAtIndexPath(table, { 0, 2 });
    ASSERT_TRUE(driver.tapId("AccountSelectionView.done").isOk());
    driver.pumpUntilIdle();
    ASSERT_TRUE(listener->told);
    EXPECT_EQ(listener->told->text("name"), "Cash");
    EXPECT_EQ(frame->defaultAccount()->text("name"), "Cash");
    EXPECT_EQ(order(), "Home 0, Bank 0, Cash 1, Card 0");
}

TEST_F(AccountsMore, TheTransferAccountPickerOpensOnItsAccountAndReportsTheNameShown)
{
    struct Listener : SelectAccountPickerViewDelegate {
        void fromAccountDidSelected(const std::string& name) override { from = name; }
        void toAccountDidSelected(const std::string& name) override { to = name; }
        std::string from, to;
    };
    auto listener = std::make_shared<Listener>();
    showAccounts();
    auto picker = std::make_shared<AccountPickerViewCtrl>();
    picker->setRootViewCtrl_(frame);
    picker->setDelegate_(listener);
    picker->setSelectedAccountName_("Cash");
    picker->setSelectedAccountType_("ToAccount");
    picker->setExceptAccount_("Card");
    nav->pushViewController(picker, false);
    driver.pumpUntilIdle();
    EXPECT_EQ(picker->accountListArr_(), (std::vector<std::string> { "Bank", "Cash", "Home" }));
    EXPECT_EQ(picker->accountLbl_()->text(), "Cash");
    EXPECT_EQ(picker->picker()->selectedRowInComponent(0), 1);
    // Back without turning the wheel reports the account it opened on: that one counts as
    // chosen (it used to report nothing, and the transfer form then had no account).
    picker->saveSelectCategory();
    EXPECT_EQ(listener->to, "Cash");
    picker->pickerViewDidSelectRow(*picker->picker(), 2, 0);
    picker->saveSelectCategory();
    EXPECT_EQ(listener->to, "Home");
    EXPECT_EQ(listener->from, "");

    // Given a name the wheel does not offer, it opens on the first and reports that one.
    auto other = std::make_shared<AccountPickerViewCtrl>();
    other->setDelegate_(listener);
    other->setSelectedAccountName_("Card");
    other->setSelectedAccountType_("FromAccount");
    other->setExceptAccount_("Card");
    nav->pushViewController(other, false);
    driver.pumpUntilIdle();
    EXPECT_EQ(other->accountLbl_()->text(), "Bank");
    other->saveSelectCategory();
    EXPECT_EQ(listener->from, "Bank");
}

TEST_F(AccountsMore, TheAccountPickerTableTicksOnlyTheHeldAccount)
{
    struct Listener : SelectAccountDelegate {
        void selectAccountViewController(SelectAccountViewCtrl&, const std::shared_ptr<AccountRecord>& account) override
        {
            chosen = account;
        }
        std::shared_ptr<AccountRecord> chosen;
    };
    auto listener = std::make_shared<Listener>();
    showAccounts();
    auto table = std::make_shared<SelectAccountViewCtrl>();
    table->setRootViewCtrl_(frame);
    table->setDelegate_(listener);
    table->setSelectedAccount_(account("Cash"));
    nav->pushViewController(table, false);
    driver.pumpUntilIdle();
    std::string ticked;
    for (int i = 0; i < table->tableView()->numberOfRowsInSection(0); ++i) {
        auto cell = table->tableView()->cellForRowAtIndexPath({ 0, i });
        if (cell && cell->accessoryView())
            ticked += cell->textLabel().text();
    }
    EXPECT_EQ(ticked, "Cash");
    table->didSelectRowAtIndexPath(*table->tableView(), { 0, 0 });
    ASSERT_TRUE(listener->chosen);
    EXPECT_EQ(listener->chosen->text("name"), "Bank");
}

TEST_F(AccountsMore, TransferSnapshots)
{
    for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
        useTheme(theme);
        showAccounts();
        auto transfer = openTransfer();
        pick(*transfer, "From", "Bank");
        pick(*transfer, "To", "Cash");
        transfer->didAmountEntered(dec("40.5"));
        transfer->didSelectRecurringType("Monthly");
        const std::string suffix = AppThemeConfig::instance().isDarkThemeSelected() ? "dark" : "light";
        ASSERT_TRUE(driver.snapshot("accounts-transfer-" + suffix + ".png").isOk());
        ASSERT_TRUE(driver.tapId("AccountTransferView.cancel").isOk());
        driver.pumpUntilIdle();
        ASSERT_TRUE(driver.tap("Discard").isOk());
        driver.pumpUntilIdle();
    }
}

class AccountsMoreOnTablet : public AccountsMore {
protected:
    AccountsMoreOnTablet()
        : AccountsMore("iPad")
    {
    }
};

// Enter on the transfer sheet's Amount row while its amount was typed opened the row again (a new
// keypad over the typed amount), and the arrows moved the keys on to Date with the keypad still
// up. Each key that acts on the row typed into, or takes the keys off it, ends the typing: the
// keypad goes, the amount stays, nothing opens, and Done books what was typed. Digits typed with
// the ring elsewhere on the sheet bring the ring to Amount. Snapshots of the sheet while typing
// and after Enter: transfer-typing-<device>-<theme>.png and transfer-typed-<device>-<theme>.png.
void AccountsMore::checkKeysEndTheAmountTyping(const std::string& device)
{
    struct KeysCase {
        const char* name;
        ui::Key key; // ui::Key::Character: Space, typed as text
        const char* ringRow; // the row the keys stand on afterwards
    };
    const KeysCase cases[] = {
        { "Enter", ui::Key::Return, "Amount" },
        { "Space", ui::Key::Character, "Amount" },
        { "Down", ui::Key::Down, "Date" },
        { "Up", ui::Key::Up, "To" },
        { "End", ui::Key::End, "Comments" },
    };
    std::size_t booked = 0;
    auto cash = dec("20");
    auto card = dec("0");
    for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
        useTheme(theme);
        showAccounts();
        auto& focus = window->keyboardFocus();
        const std::string suffix = device + "-" + (AppThemeConfig::instance().isDarkThemeSelected() ? "dark" : "light");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + suffix);
            auto transfer = openTransfer();
            ASSERT_NO_FATAL_FAILURE(pick(*transfer, "From", "Cash"));
            ASSERT_NO_FATAL_FAILURE(pick(*transfer, "To", "Card"));
            ASSERT_EQ(transfer->rowTitles(),
                (std::vector<std::string> { "From", "To", "Amount", "Date", "Recurring", "Notification", "Comments" }));
            // The ring to Amount by keys, Enter opens it, the keyboard types 1.5.
            auto& table = *transfer->tableView_();
            ASSERT_TRUE(focus.focus(table));
            driver.pressKey(ui::Key::Home);
            driver.pressKey(ui::Key::Down);
            driver.pressKey(ui::Key::Down);
            ASSERT_EQ(table.indexPathForKeyRow(), (ui::IndexPath { 0, 2 }));
            driver.pressKey(ui::Key::Return);
            ASSERT_TRUE(transfer->amountDecimalPad()) << "Enter did not open Amount";
            ASSERT_TRUE(driver.typeText("1.5").isOk());
            ASSERT_EQ(transfer->amount(), dec("1.5"));
            if (c.key == ui::Key::Return)
                ASSERT_TRUE(driver.snapshot("transfer-typing-" + suffix + ".png").isOk());
            std::weak_ptr<ui::View> pad = transfer->amountDecimalPad()->sharedView();

            if (c.key == ui::Key::Character)
                ASSERT_TRUE(driver.typeText(" ").isOk());
            else
                driver.pressKey(c.key);
            driver.advance(1);
            EXPECT_FALSE(transfer->amountDecimalPad()) << "the keypad stayed up, or the row opened again";
            EXPECT_TRUE(pad.expired()) << "the keypad typed on is still held";
            EXPECT_EQ(transfer->amount(), dec("1.5"));
            EXPECT_EQ(transfer->rowValue(2), "$1.50");
            EXPECT_FALSE(topmost<TransferDateView>(*transfer)) << "a row was opened";
            EXPECT_FALSE(topmost<SelectAccountView>(*transfer)) << "a row was opened";
            EXPECT_EQ(focus.focusedView(), &table);
            EXPECT_TRUE(focus.isRingShown());
            auto row = table.indexPathForKeyRow();
            ASSERT_TRUE(row);
            EXPECT_EQ(transfer->rowTitles()[std::size_t(row->row)], c.ringRow);
            if (c.key == ui::Key::Return)
                ASSERT_TRUE(driver.snapshot("transfer-typed-" + suffix + ".png").isOk());

            // Digits typed with the ring on another row bring it back to Amount and type there.
            if (row->row != 2) {
                ASSERT_TRUE(driver.typeText("0").isOk());
                EXPECT_TRUE(transfer->amountDecimalPad());
                EXPECT_EQ(table.indexPathForKeyRow(), (ui::IndexPath { 0, 2 })) << "the ring stayed on " << c.ringRow;
                EXPECT_EQ(focus.focusedView(), &table);
                EXPECT_TRUE(focus.isRingShown());
                EXPECT_EQ(transfer->amount(), dec("1.5"));
                driver.pressKey(ui::Key::Return);
                EXPECT_FALSE(transfer->amountDecimalPad()) << "Enter after the digits";
            }

            ASSERT_TRUE(driver.tapId("AccountTransferView.done").isOk());
            driver.advance(1);
            EXPECT_FALSE(transfer->window()) << "Done left the sheet open";
            ++booked;
            cash = cash - dec("1.5");
            card = card + dec("1.5");
            EXPECT_EQ(balances(), "Home 0, Bank 100, Cash " + cash.toString() + ", Card " + card.toString());
            EXPECT_EQ(transferRows("Expense"), booked);
            EXPECT_EQ(transferRows("Income"), booked);
        }
    }
}

} // namespace

TEST_F(AccountsMore, KeysOnTheAmountRowEndItsTyping)
{
    checkKeysEndTheAmountTyping("phone");
}

TEST_F(AccountsMoreOnTablet, KeysOnTheAmountRowEndItsTyping)
{
    checkKeysEndTheAmountTyping("tablet");
}

// Enter in the transfer's date popup used to run the sheet's Done: both legs were booked at once,
// dated today, and the date chosen was lost. The date popup keeps its keys: Up steps its wheel a
// day back, Enter keeps the date and closes the popup only, Escape closes it keeping the date the
// sheet had; only the sheet's own Enter books, on the date chosen.
TEST_F(AccountsMore, TheTransferDatePopupKeepsItsKeysAndTheSheetBooksOnTheChosenDate)
{
    showAccounts();
    auto transfer = openTransfer();
    pick(*transfer, "From", "Cash");
    pick(*transfer, "To", "Card");
    typeAmount(*transfer, "10");
    const auto opened = transfer->date();

    tapRow(*transfer, "Date");
    ASSERT_TRUE(topmost<TransferDateView>(*transfer));
    for (int i = 0; i < 3; ++i)
        driver.pressKey(ui::Key::Up);
    driver.pressKey(ui::Key::Escape);
    driver.advance(1);
    EXPECT_FALSE(topmost<TransferDateView>(*transfer)) << "Escape left the date popup";
    EXPECT_EQ(transfer->date(), opened) << "Escape kept the date stepped to";

    tapRow(*transfer, "Date");
    ASSERT_TRUE(topmost<TransferDateView>(*transfer));
    for (int i = 0; i < 3; ++i)
        driver.pressKey(ui::Key::Up);
    driver.pressKey(ui::Key::Return);
    driver.advance(1);
    EXPECT_FALSE(topmost<TransferDateView>(*transfer)) << "Enter left the date popup";
    ASSERT_TRUE(topmost<AccountTransferView>(*window)) << "Enter in the date popup closed the sheet";
    EXPECT_EQ(transferRows("Expense"), 0u) << "Enter in the date popup booked the transfer";
    base::Calendar calendar;
    EXPECT_EQ(calendar.startOfDay(transfer->date()), calendar.startOfDay(calendar.addingDays(-3, opened)));

    // The sheet's Enter is its Done: both legs, three days back.
    driver.pressKey(ui::Key::Return);
    driver.advance(1);
    EXPECT_FALSE(topmost<AccountTransferView>(*window));
    data::FetchRequest request { "Expense" };
    request.setPredicate(data::Predicate::format("category == %@", { std::string("Account Transfer") }));
    base::Status error;
    auto legs = context->executeFetchEx(request, error);
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_EQ(calendar.startOfDay(legs.front()->date("date")), calendar.startOfDay(calendar.addingDays(-3, opened)));
}

// The account the switcher ticks could not be changed by keys: the arrows moved a selection the
// sheet never read. Now what the arrows chose is the choice: Space ticks it, Enter takes it.
TEST_F(AccountsMore, TheSwitcherAndThePickerChooseByKeys)
{
    showAccounts();
    struct Listener : AccountSelectionViewDelegate, SelectAccountViewDelegate {
        void didAccountSelected(const std::shared_ptr<AccountRecord>& account) override { told = account; }
        void didSelectAccount(const std::shared_ptr<AccountRecord>& account) override { told = account; }
        std::shared_ptr<AccountRecord> told;
    };
    struct KeysCase {
        const char* keys; // U: Up, D: Down, S: Space, E: Enter
        const char* told; // the account the delegate heard of, or "" for none
    };
    // Listed by name: Bank, Card, Cash, Home; each opens on the ticked Home, the last.
    const KeysCase cases[] = {
        { "E", "Home" },
        { "DE", "Home" },
        { "UUE", "Card" },
        { "UUSE", "Card" },
    };
    for (const auto& c : cases) {
        for (bool switcher : { true, false }) {
            SCOPED_TRACE(std::string(c.keys) + (switcher ? " on the switcher" : " on the picker"));
            auto listener = std::make_shared<Listener>();
            std::shared_ptr<ui::View> popup;
            if (switcher) {
                auto sheet = AccountSelectionView::make({ { 0, 0 }, window->bounds().size }, frame, home);
                sheet->setSelectionDelegate_(listener);
                popup = sheet;
            } else {
                auto picker = SelectAccountView::make(window->bounds(), { 20, 200, 300, 44 }, home);
                picker->setDelegate_(listener);
                popup = picker;
            }
            window->presentOverlay(popup);
            driver.advance(1);
            for (const char* key = c.keys; *key; ++key) {
                if (*key == 'S')
                    ASSERT_TRUE(driver.typeText(" ").isOk());
                else
                    driver.pressKey(*key == 'D' ? ui::Key::Down : *key == 'U' ? ui::Key::Up : ui::Key::Return);
            }
            driver.advance(1);
            EXPECT_EQ(listener->told ? listener->told->text("name") : "", c.told);
            EXPECT_FALSE(popup->window()) << "Enter left the popup open";
            if (popup->window())
                popup->removeFromSuperview();
        }
    }
}

// The transfer sheet's From popup opened with no ring and no highlight, and Down moved a selection
// nobody could see, which Enter then took. The first arrow brings the focus, with its ring, into
// the list; each arrow moves the row the ring is on, and Enter books the row drawn.
TEST_F(AccountsMore, TheTransferAccountPopupStepsAndBooksTheRowTheRingIsOn)
{
    showAccounts();
    auto transfer = openTransfer();
    tapRow(*transfer, "From");
    auto picker = topmost<SelectAccountView>(*transfer);
    ASSERT_TRUE(picker);
    driver.advance(1);
    auto& focus = window->keyboardFocus();
    auto table = std::dynamic_pointer_cast<ui::TableView>(driver.findId("SelectAccountView.table"));
    ASSERT_TRUE(table);
    std::string ringed; // the account of the row the ring is on
    for (int press = 0; press < 2; ++press) {
        driver.pressKey(ui::Key::Down);
        EXPECT_EQ(focus.focusedView(), table.get()) << "Down " << press << " moved a list without the focus";
        EXPECT_TRUE(focus.isRingShown()) << "Down " << press;
        auto row = table->indexPathForKeyRow();
        ASSERT_TRUE(row) << "Down " << press;
        ringed = table->cellForRowAtIndexPath(*row)->textLabel().text();
    }
    driver.pressKey(ui::Key::Return);
    driver.advance(1);
    EXPECT_FALSE(topmost<SelectAccountView>(*transfer)) << "Enter left the popup open";
    EXPECT_EQ(transfer->rowValue(0), ringed) << "the From row books another account than the one ringed";
}

// Digits typed on the transfer sheet did nothing until its Amount row was opened by hand; they
// open the keypad and type into the amount, as on the add screen.
TEST_F(AccountsMore, DigitsTypedOnTheTransferSheetGoIntoItsAmount)
{
    showAccounts();
    auto transfer = openTransfer();
    ASSERT_FALSE(transfer->amountDecimalPad());
    ASSERT_TRUE(driver.typeText("25").isOk());
    EXPECT_TRUE(transfer->amountDecimalPad());
    EXPECT_EQ(transfer->amount(), dec("25"));
}
