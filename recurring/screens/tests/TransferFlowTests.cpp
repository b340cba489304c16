#include <atomic>
#include <functional>

#include <gtest/gtest.h>

#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/data/Context.h"

#include "RecurringScreenFixture.h"
#include "interface/accounts/AccountPickerViewCtrl.h"
#include "recurring/AccountTransferControl.h"
#include "recurring/screens/RecurringAccTransferEditViewCtrl.h"
#include "recurring/screens/RecurringAccTransferViewCtrl.h"
#include "recurring/screens/RecurringTransferCell.h"
#include "store/RepeatType.h"

namespace {

using recurringscreenstest::RecurringScreenTest;
using storetest::at;
using storetest::dec;

class TransferFlow : public RecurringScreenTest {
protected:
    void SetUp() override
    {
        RecurringScreenTest::SetUp();
        bank = AccountManager().addAccountWithName("Bank", base::Clock::now(), "USD", 0);
        savings = AccountManager().addAccountWithName("Savings", base::Clock::now(), "USD", 0);
        ASSERT_TRUE(bank && savings);
        ASSERT_TRUE(AccountReordering().setAccountOrderForAllAccounts().isOk());
        ASSERT_TRUE(IncomeControl().addNewIncomeWithAmount(
            dec("1000"), "Salary", at(2026, 1, 1), "None", "", "1", "1", nullptr, home));
        transfer = AccountTransferControl().addNewRecurringAccTransferFromAccount(home, bank, dec("100"),
            at(2026, 1, 5, 10), RepeatType::Monthly, std::nullopt, "1 day before", "Rent", false, at(2026, 1, 5, 10));
        ASSERT_TRUE(transfer);
        ASSERT_TRUE(context->save().isOk());
    }

    RecurringAccTransferEditViewCtrl* editor() const
    {
        return dynamic_cast<RecurringAccTransferEditViewCtrl*>(nav->topViewController());
    }

    void openEditor()
    {
        showMenu();
        tap("Recurring Account Transfer");
        tapId("Transfer Home Bank $100.00");
        ASSERT_TRUE(editor());
    }

    std::shared_ptr<AccountRecord> bank;
    std::shared_ptr<AccountRecord> savings;
    std::shared_ptr<RecurringAccountTransfer> transfer;
};

// The account pickers used to open on the first account of the list ("Bank" here), whatever the
// transfer's sides were; each side's picker now opens on its own account and leaves out the other
// side's.
TEST_F(TransferFlow, AccountPickersStartOnTheSidesOwnAccount)
{
    openEditor();
    // An explicit choice is stored at once: Home to Savings, so that neither side is the first
    // account of the list.
    editor()->toAccountDidSelected("Savings");
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(transfer->object("toAccount"), savings);
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(editor()->value(RecurringAccTransferEditViewCtrl::To), "Savings");
    ASSERT_TRUE(editor()->isUpdated());

    struct Case {
        const char* row;
        const char* opensOn;
        const char* leftOut;
    };
    for (const auto& c : { Case { "Row From", "Home", "Savings" }, Case { "Row To", "Savings", "Home" } }) {
        tapId(c.row);
        auto* picker = dynamic_cast<AccountPickerViewCtrl*>(nav->topViewController());
        ASSERT_TRUE(picker) << c.row;
        EXPECT_EQ(picker->selectedAccountName(), c.opensOn) << c.row;
        EXPECT_EQ(picker->accountLbl_()->text(), c.opensOn) << c.row;
        const auto& offered = picker->accountListArr_();
        EXPECT_EQ(std::count(offered.begin(), offered.end(), c.leftOut), 0) << c.row;
        EXPECT_EQ(std::count(offered.begin(), offered.end(), "Bank"), 1) << c.row;
        tap("Back");
        ASSERT_TRUE(editor()) << c.row;
    }
    // Going back without turning a wheel changes neither side.
    EXPECT_EQ(transfer->object("fromAccount"), home);
    EXPECT_EQ(transfer->object("toAccount"), savings);
}

// The transfer editor's answers and its deletion used to wait for a later save of the shared
// context, and a deleted transfer kept its calendar event.
TEST_F(TransferFlow, EditsAreSavedAtOnceAndDeleteTakesTheEvent)
{
    moveClockTo(at(2026, 3, 3, 12));
    openEditor();
    auto event = transfer->text("notification");
    ASSERT_TRUE(VlxEventKit::sharedManager()->getEventWithIdentifier(event));
    EXPECT_EQ(editor()->value(RecurringAccTransferEditViewCtrl::Notification), "  1 day before");

    editor()->amountDidEntered("250");
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(transfer->decimal("amount"), dec("250"));
    EXPECT_FALSE(context->hasChanges());
    // An emptied amount (0) keeps the old one without the alert; a negative one is refused.
    editor()->amountDidEntered("0");
    driver.pumpUntilIdle();
    EXPECT_EQ(transfer->decimal("amount"), dec("250"));
    editor()->amountDidEntered("-5");
    driver.pumpUntilIdle();
    tap("Ok");
    EXPECT_EQ(transfer->decimal("amount"), dec("250"));

    editor()->commentDidEntered("Rent and fees");
    ASSERT_TRUE(driver.pumpUntilIdle());
    editor()->recurringEndDateDidSelected(at(2026, 12, 31), false);
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(editor()->value(RecurringAccTransferEditViewCtrl::RecurringUntil), "Dec 31, 2026");
    editor()->repeatTypeDidSelected("None");
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(editor()->shownRows().size(), 7u);
    editor()->repeatTypeDidSelected("Weekly");
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(editor()->shownRows().size(), 8u);
    EXPECT_FALSE(context->hasChanges());

    tapId("Row Delete");
    tap("Ok");
    EXPECT_TRUE(transfer->isDeleted());
    EXPECT_FALSE(context->hasChanges());
    EXPECT_FALSE(VlxEventKit::sharedManager()->getEventWithIdentifier(event));
    EXPECT_TRUE(driver.find("No Recurring Account Transfer available"));
    auto* row = dynamic_cast<RecurringTransferCell*>(driver.findId("Transfer message").get());
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->arrow().isHidden());
    EXPECT_EQ(row->amountLabel().text(), "");
}

// The editor's answers and its deletion used to be saved on the window's thread, whose commit
// waits for the disk: on a slow disk the window froze for each. Each is now saved on a worker, and
// the editor shows it once saved.
TEST_F(TransferFlow, EachAnswerIsSavedOffTheWindowsThread)
{
    openEditor();
    std::atomic<int> onWindowsThread { 0 };
    std::atomic<int> elsewhere { 0 };
    auto observation = base::NotificationCenter::defaultCenter().addObserver(data::Context::kDidSaveNotification,
        [&](const base::Notification&) { ++(base::Dispatch::isMainThread() ? onWindowsThread : elsewhere); });
    struct Answer {
        const char* name;
        std::function<void(RecurringAccTransferEditViewCtrl& editor)> give;
    };
    const Answer answers[] = {
        { "amount", [](auto& editor) { editor.amountDidEntered("250"); } },
        { "account", [](auto& editor) { editor.toAccountDidSelected("Savings"); } },
        { "date", [](auto& editor) { editor.dateDidSelected(at(2026, 3, 5, 9)); } },
        { "comment", [](auto& editor) { editor.commentDidEntered("Rent and fees"); } },
        { "repetition", [](auto& editor) { editor.repeatTypeDidSelected("Weekly"); } },
    };
    for (const auto& answer : answers) {
        const int before = elsewhere;
        answer.give(*editor());
        ASSERT_TRUE(driver.pumpUntilIdle()) << answer.name;
        EXPECT_GT(elsewhere, before) << answer.name << " was not saved off the window's thread";
        ASSERT_TRUE(editor()) << answer.name;
        EXPECT_TRUE(editor()->isUpdated()) << answer.name;
    }
    EXPECT_EQ(transfer->decimal("amount"), dec("250"));
    EXPECT_EQ(transfer->object("toAccount"), savings);
    EXPECT_EQ(transfer->text("comments"), "Rent and fees");
    EXPECT_EQ(editor()->value(RecurringAccTransferEditViewCtrl::Comments), "Rent and fees");

    const int before = elsewhere;
    tapId("Row Delete");
    tap("Ok");
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_TRUE(transfer->isDeleted());
    EXPECT_GT(elsewhere, before) << "the deletion was not saved off the window's thread";
    EXPECT_EQ(onWindowsThread, 0);
}

// The editors used to change the app-wide currency formatter (two fraction digits at most, also
// for currencies that have three); they now format with a copy of it.
TEST_F(TransferFlow, EditorsLeaveTheAppWideFormatterAlone)
{
    home->setValue("currencyCode", "KWD");
    ASSERT_TRUE(context->save().isOk());
    frame->processDefaultAccount();
    transfer->setValue("amount", dec("1.125"));
    ASSERT_TRUE(context->save().isOk());
    auto before = frame->amountFormatter()->stringFromNumber(dec("1.125"));
    showMenu();
    tap("Recurring Account Transfer");
    auto* list = dynamic_cast<RecurringAccTransferViewCtrl*>(nav->topViewController());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->recurrArr_().size(), 1u);
    tapId("Transfer Home Bank " + before);
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->value(RecurringAccTransferEditViewCtrl::Amount), before);
    EXPECT_EQ(frame->amountFormatter()->stringFromNumber(dec("1.125")), before);
    EXPECT_NE(before.find("1.125"), std::string::npos) << before;
}

// The list used to show only the transfers the default account gives or receives, and "No
// Recurring Account Transfer available" while other accounts had some. Every account's transfers
// are listed, newest start first, each naming its two accounts, its amount in the currency of the
// account it leaves, as its editor shows it.
TEST_F(TransferFlow, ListShowsEveryAccountsTransfers)
{
    auto euros = AccountManager().addAccountWithName("Euros", base::Clock::now(), "EUR", 0);
    ASSERT_TRUE(euros);
    ASSERT_TRUE(AccountTransferControl().addNewRecurringAccTransferFromAccount(bank, savings, dec("40"),
        at(2026, 1, 10, 10), RepeatType::Weekly, std::nullopt, "None", "Savings plan", false, at(2026, 1, 10, 10)));
    ASSERT_TRUE(AccountTransferControl().addNewRecurringAccTransferFromAccount(euros, savings, dec("30"),
        at(2026, 1, 8, 10), RepeatType::Monthly, std::nullopt, "None", "", false, at(2026, 1, 8, 10)));
    ASSERT_TRUE(context->save().isOk());
    showMenu();
    tap("Recurring Account Transfer");
    auto* list = dynamic_cast<RecurringAccTransferViewCtrl*>(nav->topViewController());
    ASSERT_TRUE(list);
    std::string shown;
    for (const auto& listed : list->recurrArr_())
        shown += listed->object("fromAccount")->text("name") + ">" + listed->object("toAccount")->text("name") + " ";
    EXPECT_EQ(shown, "Bank>Savings Euros>Savings Home>Bank ");
    EXPECT_FALSE(driver.find("No Recurring Account Transfer available"));
    auto* plan = dynamic_cast<RecurringTransferCell*>(driver.findId("Transfer Bank Savings $40.00").get());
    ASSERT_TRUE(plan) << driver.dumpTree();
    EXPECT_EQ(plan->fromLabel().text(), "Bank");
    EXPECT_EQ(plan->toLabel().text(), "Savings");
    ASSERT_TRUE(driver.findId("Transfer Euros Savings 30,00\u00a0€")) << driver.dumpTree();
    ASSERT_TRUE(driver.snapshot("recurring-transfers-every-account.png"));
    tapId("Transfer Euros Savings 30,00\u00a0€");
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->value(RecurringAccTransferEditViewCtrl::From), "Euros");
    EXPECT_EQ(editor()->value(RecurringAccTransferEditViewCtrl::Amount), "30,00\u00a0€");
}

} // namespace
