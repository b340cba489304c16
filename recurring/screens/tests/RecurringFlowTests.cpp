#include <gtest/gtest.h>

#include "platform/data/Predicate.h"
#include "platform/ui/Label.h"

#include "PickerDriving.h"
#include "RecurringScreenFixture.h"
#include "interface/DeleteTableViewCell.h"
#include "interface/pickers/AmountViewCtrl.h"
#include "recurring/screens/RecurringAccTransferEditViewCtrl.h"
#include "recurring/screens/RecurringAccTransferViewCtrl.h"
#include "recurring/screens/RecurringTransCell.h"
#include "recurring/screens/RecurringTransEditViewCtrl.h"
#include "recurring/screens/RecurringTransViewCtrl.h"
#include "recurring/screens/SelectRepeatTypeViewCtrl.h"

namespace {

using recurringscreenstest::pickRow;
using recurringscreenstest::RecurringScreenTest;
using storetest::at;
using storetest::dec;

std::string stamp(base::Date date)
{
    return VXDateTimeUtils().logStringFromDate(date).substr(0, 16);
}

class RecurringFlow : public RecurringScreenTest {
protected:
    static std::string dateAndAmount(const data::Object& row)
    {
        return stamp(row.date("date")).substr(5, 5) + " " + row.decimal("amount").toString();
    }

    // "date amount" of the template's generated rows, oldest first.
    std::string rows(const std::shared_ptr<RecurringTransactions>& recurring)
    {
        return describeExpenses(data::Predicate::format("recurring = %@", { recurring }), dateAndAmount, ", ");
    }

    std::string expenseRows()
    {
        return describeExpenses(data::Predicate::format("account = %@", { home }), dateAndAmount, ", ");
    }

    // The cached balance must be the one the rows give: the rows dated before tomorrow.
    void expectBalanceTrue(const char* step)
    {
        EXPECT_EQ(home->decimal("totalExpense"), ExpenseControl().getExpenseTotalForAccount(home)) << step;
        EXPECT_FALSE(context->hasChanges()) << step << ": every change is saved";
    }

    RecurringTransEditViewCtrl* editor() const
    {
        return dynamic_cast<RecurringTransEditViewCtrl*>(nav->topViewController());
    }
};

// A monthly expense on the 20th, edited on 10 March: the amount keeps the 20th's occurrence and
// gives it the new amount; weekly re-anchors at that 20th; deleting takes the rows after now and
// the calendar event, and the balance stays the rows' own.
TEST_F(RecurringFlow, MonthlyExpenseEditedOnTheTenth)
{
    auto recurring = makeBooked(home, "Expense", "Rent", "50", "Monthly", at(2026, 1, 20, 9), "1 day before");
    auto event = recurring->text("notification");
    ASSERT_TRUE(VlxEventKit::sharedManager()->getEventWithIdentifier(event));
    moveClockTo(at(2026, 3, 10, 12));
    showMenu();

    tap("Recurring Income & Expense");
    auto* list = dynamic_cast<RecurringTransViewCtrl*>(nav->topViewController());
    ASSERT_TRUE(list);
    EXPECT_TRUE(driver.find("No Recurring Income available"));
    tapId("Recurring Rent $50.00");
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->value(RecurringTransEditViewCtrl::Recurring), "Monthly");
    EXPECT_EQ(editor()->value(RecurringTransEditViewCtrl::RecurringUntil), "Forever");
    EXPECT_EQ(editor()->value(RecurringTransEditViewCtrl::Notification), "  1 day before");

    // The amount, typed on the pad.
    tapId("Row Amount");
    for (const char* key : { "-1", "-1", "7", "5" })
        tapId(std::string("VxDecimalPadView.") + key);
    tap("Back");
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->value(RecurringTransEditViewCtrl::Amount), "$75.00");
    EXPECT_EQ(rows(recurring),
        "01-20 50, 02-20 50, 03-20 75, 04-20 75, 05-20 75, 06-20 75, 07-20 75, 08-20 75, 09-20 75, 10-20 75, "
        "11-20 75, 12-20 75");
    expectBalanceTrue("amount");

    // Weekly: the series runs on from the 20th, a week at a time.
    tapId("Row Recurring");
    auto* repeat = dynamic_cast<SelectRepeatTypeViewCtrl*>(nav->topViewController());
    ASSERT_TRUE(repeat);
    pickRow(driver, *repeat->picker(), 2);
    tap("Back");
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->value(RecurringTransEditViewCtrl::Recurring), "Weekly");
    EXPECT_EQ(stamp(recurring->date("startDate")), "2026-03-20 09:00");
    auto weekly = rows(recurring);
    EXPECT_EQ(weekly.substr(0, 54), "01-20 50, 02-20 50, 03-20 75, 03-27 75, 04-03 75, 04-1");
    EXPECT_EQ(weekly.substr(weekly.size() - 8), "12-25 75");
    expectBalanceTrue("weekly");

    // Delete, then back on the list: the template, its future rows and its event are gone.
    tapId("Row Delete");
    tap("Cancel");
    EXPECT_FALSE(recurring->isDeleted());
    tapId("Row Delete");
    tap("Ok");
    EXPECT_EQ(nav->topViewController(), list);
    EXPECT_TRUE(recurring->isDeleted());
    EXPECT_EQ(expenseRows(), "01-20 50, 02-20 50");
    EXPECT_FALSE(VlxEventKit::sharedManager()->getEventWithIdentifier(event));
    EXPECT_EQ(home->decimal("totalExpense"), dec("100"));
    expectBalanceTrue("delete");
    EXPECT_TRUE(driver.find("No Recurring Expense available"));
    EXPECT_FALSE(driver.findId("Recurring Rent $75.00"));
}

// Back from "Recurring Until" without a choice used to store now as the end: the rows after now
// went and the template was marked expired. The end stays Forever, every row stays.
TEST_F(RecurringFlow, BackFromRecurringUntilWithoutAChoiceKeepsTheSeries)
{
    auto recurring = makeBooked(home, "Expense", "Rent", "50", "Monthly", at(2026, 1, 20, 9));
    moveClockTo(at(2026, 3, 10, 12));
    showMenu();
    tap("Recurring Income & Expense");
    tapId("Recurring Rent $50.00");
    ASSERT_TRUE(editor());
    const auto before = rows(recurring);
    tapId("Row Recurring Until");
    ASSERT_FALSE(editor());
    tap("Back");
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->value(RecurringTransEditViewCtrl::RecurringUntil), "Forever");
    EXPECT_EQ(rows(recurring), before);
    EXPECT_TRUE(recurring->valueForKey("endDate").isNull());
    EXPECT_EQ(recurring->integer("expired"), 0);
    expectBalanceTrue("back");
}

// An amount that is no number greater than 0 used to be stored as it came.
TEST_F(RecurringFlow, EditorsRefuseAmountsThatAreNotAboveZero)
{
    auto recurring = makeBooked(home, "Expense", "Rent", "50", "Monthly", at(2026, 1, 20, 9));
    showMenu();
    tap("Recurring Income & Expense");
    tapId("Recurring Rent $50.00");
    ASSERT_TRUE(editor());
    auto before = rows(recurring);
    // The Delete row's label sits in the middle of the row the inset table makes.
    auto* deleteRow = dynamic_cast<DeleteTableViewCell*>(driver.findId("Row Delete").get());
    ASSERT_TRUE(deleteRow);
    auto label = deleteRow->deleteLabel().convertRect(deleteRow->deleteLabel().bounds(), nullptr);
    auto row = deleteRow->convertRect(deleteRow->bounds(), nullptr);
    EXPECT_NEAR(label.origin.x + label.size.width / 2, row.origin.x + row.size.width / 2, 1);
    EXPECT_LT(row.size.width, window->bounds().size.width);
    for (const char* typed : { "-5", "-0.01" }) {
        editor()->amountDidEntered(typed);
        driver.pumpUntilIdle();
        EXPECT_TRUE(driver.find("Enter an amount greater than 0")) << typed;
        tap("Ok");
        EXPECT_EQ(recurring->decimal("amount"), dec("50")) << typed;
    }
    // An emptied field (the pad's reads 0) or an unreadable one used to give the same alert and
    // stay on the amount screen with the old amount gone, so Back had no way out but a new amount.
    // It comes back to the editor with the old amount, unasked.
    for (const char* typed : { "0", "0.", "0.00", "", ".", "-", "1e3", "nan", "inf", "12,5" }) {
        editor()->amountDidEntered(typed);
        driver.pumpUntilIdle();
        EXPECT_FALSE(driver.find("Enter an amount greater than 0")) << typed;
        EXPECT_EQ(recurring->decimal("amount"), dec("50")) << typed;
    }
    // The same on the screen itself: the pad's Backspace empties the field, and Back keeps 50.
    tapId("Row Amount");
    for (const char* key : { "-1", "-1", "-1" })
        tapId(std::string("VxDecimalPadView.") + key);
    tap("Back");
    driver.pumpUntilIdle();
    EXPECT_FALSE(driver.find("Enter an amount greater than 0"));
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->value(RecurringTransEditViewCtrl::Amount), "$50.00");
    EXPECT_EQ(rows(recurring), before);
    EXPECT_FALSE(editor()->isUpdated());
    editor()->amountDidEntered("12.");
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(recurring->decimal("amount"), dec("12"));
    EXPECT_TRUE(editor()->isUpdated());
}

// The list used to show the default account's templates only: a monthly bill of another account
// read "No Recurring Expense available". Every account's templates are listed, each row naming
// its account and showing its amount in that account's currency.
TEST_F(RecurringFlow, ListShowsEveryAccountsTemplatesNewestFirstAndEndedOnesGreyed)
{
    auto bank = AccountManager().addAccountWithName("Bank", base::Clock::now(), "USD", 0);
    ASSERT_TRUE(bank);
    auto euros = AccountManager().addAccountWithName("Euros", base::Clock::now(), "EUR", 0);
    ASSERT_TRUE(euros);
    makeBooked(home, "Income", "Salary", "900", "Monthly", at(2026, 1, 20, 9));
    makeBooked(home, "Income", "Bonus", "30", "Yearly", at(2026, 1, 21, 9));
    auto ended = makeBooked(home, "Expense", "Gym", "20", "Weekly", at(2026, 1, 5, 9), "None", at(2026, 1, 15));
    makeBooked(bank, "Expense", "Phone", "5", "Monthly", at(2026, 1, 19, 9));
    makeBooked(euros, "Expense", "Rent", "700", "Monthly", at(2026, 1, 1, 9));
    ASSERT_EQ(ended->integer("expired"), 1);
    showMenu();
    tap("Recurring Income & Expense");
    auto* list = dynamic_cast<RecurringTransViewCtrl*>(nav->topViewController());
    ASSERT_TRUE(list);
    std::string shown;
    for (const auto& recurring : list->recurrIncomeArr_())
        shown += recurring->text("category") + " ";
    for (const auto& recurring : list->recurrExpenseArr_())
        shown += recurring->text("category") + " ";
    EXPECT_EQ(shown, "Bonus Salary Phone Gym Rent ");
    auto* phone = dynamic_cast<RecurringTransCell*>(driver.findId("Recurring Phone $5.00").get());
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->categoryLabel().text(), "Phone · Bank");
    // The euro account's bill in euros, as that account's own amounts show.
    auto* rent = dynamic_cast<RecurringTransCell*>(driver.findId("Recurring Rent 700,00\u00a0€").get());
    ASSERT_TRUE(rent) << driver.dumpTree();
    EXPECT_EQ(rent->categoryLabel().text(), "Rent · Euros");
    EXPECT_FALSE(driver.find("No Recurring Expense available"));
    ASSERT_TRUE(driver.snapshot("recurring-list-every-account.png"));
    auto* row = dynamic_cast<RecurringTransCell*>(driver.findId("Recurring Gym $20.00").get());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->expiredLabel().text(), "Expired");
    EXPECT_FALSE(row->arrow().isHidden());
    EXPECT_EQ(row->messageLabel().text(), "");
    EXPECT_FALSE(driver.find("No Recurring Income available"));
    // An ended template still opens.
    tapId("Recurring Gym $20.00");
    EXPECT_TRUE(editor());
}

// The editor used to take the default account's formatter: a dollar template opened while the
// default account was in euros read "Amount 1,50 €" where the list said $1.50. It shows the
// template's own account's currency, and so does the amount screen it opens.
TEST_F(RecurringFlow, EditorShowsTheTemplatesOwnCurrency)
{
    auto euros = AccountManager().addAccountWithName("Euros", base::Clock::now(), "EUR", 0);
    ASSERT_TRUE(euros);
    makeBooked(home, "Expense", "Bus", "1.5", "Monthly", at(2026, 1, 20, 9));
    makeBooked(euros, "Expense", "Rent", "700", "Monthly", at(2026, 1, 1, 9));
    ASSERT_TRUE(AccountManager().setDefaultAccount(euros).isOk());
    settleFrame();
    ASSERT_EQ(frame->amountFormatter()->currencyCode(), "EUR");
    showMenu();
    tap("Recurring Income & Expense");
    tapId("Recurring Bus $1.50");
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->value(RecurringTransEditViewCtrl::Amount), "$1.50");
    EXPECT_EQ(editor()->amountFormatter().currencyCode(), "USD");
    tapId("Row Amount");
    auto* amount = dynamic_cast<AmountViewCtrl*>(nav->topViewController());
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->amountBtn_()->text(), "$1.50");
    tap("Back");
    driver.pumpUntilIdle();
    tap("Back");
    driver.pumpUntilIdle();
    tapId("Recurring Rent 700,00\u00a0€");
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->value(RecurringTransEditViewCtrl::Amount), "700,00\u00a0€");
    // The frame's own formatter stays as it was.
    EXPECT_EQ(frame->amountFormatter()->currencyCode(), "EUR");
}

} // namespace

// A change of a recurring item whose account another program had deleted was refused with the
// generic words ("This recurring item is no longer there", or "Please try again"), and once the
// app had folded the delete in (with the item, deleted along with its account) a new category was
// passed over without a word. The editor names the account that is gone, also after the fold, and
// a category another program deleted.
TEST_F(RecurringFlow, TheEditorNamesWhatAnotherProgramDeleted)
{
    const std::string accountGone = "The account \"Euro Savings\" of this recurring item was deleted by another "
                                    "program, so the change was not saved. Delete this recurring item, or make it "
                                    "again in another account.";
    const std::string categoryGone = "The category \"Travel\" was deleted by another program, so the change was not "
                                     "saved. Choose another category for this recurring item.";
    enum class Gone { Account, AccountWithItsRows, Category };
    struct Case {
        const char* name;
        Gone gone;
        bool folded; // the app's pass has folded the delete in before the change
        std::function<void(RecurringTransEditViewCtrl& editor)> change;
        const std::string* words;
    };
    const auto newAmount = [](RecurringTransEditViewCtrl& editor) { editor.amountDidEntered("12"); };
    const auto newCategory = [](RecurringTransEditViewCtrl& editor) { editor.expenseCategoryDidSelected("Travel"); };
    const Case cases[] = {
        { "the account alone", Gone::Account, false, newAmount, &accountGone },
        { "the account alone, folded in", Gone::Account, true, newAmount, &accountGone },
        { "the account with its rows, folded in", Gone::AccountWithItsRows, true, newAmount, &accountGone },
        { "the account with its rows, folded in, a new category", Gone::AccountWithItsRows, true, newCategory,
            &accountGone },
        { "the category chosen", Gone::Category, false, newCategory, &categoryGone },
    };
    // What `context` finds of the entity where `key` is `value`.
    const auto rowsOf = [](data::Context& in, const char* entity, const char* key, const data::Value& value) {
        data::FetchRequest request { entity };
        request.setPredicate(data::Predicate::format(std::string(key) + " == %@", { value }));
        base::Status error;
        auto rows = in.executeFetchEx(request, error);
        EXPECT_TRUE(error.isOk()) << error.message();
        return rows;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on an account and a category of its own; what an earlier case left goes.
        for (const auto& row : rowsOf(*context, "RecurringTransactions", "category", std::string("Rent")))
            context->deleteObject(row);
        for (const auto& row : rowsOf(*context, "Expense", "category", std::string("Rent")))
            context->deleteObject(row);
        for (const auto& row : rowsOf(*context, "Account", "name", std::string("Euro Savings")))
            context->deleteObject(row);
        for (const auto& row : rowsOf(*context, "ExpenseCategory", "name", std::string("Travel")))
            context->deleteObject(row);
        ASSERT_TRUE(context->save().isOk());
        auto savings = AccountManager().addAccountWithName("Euro Savings", base::Clock::now(), "USD", 0);
        ASSERT_TRUE(savings);
        makeCategory("ExpenseCategory", "Travel");
        auto recurring = makeBooked(savings, "Expense", "Rent", "50", "Monthly", at(2026, 1, 20, 9));
        ASSERT_TRUE(recurring);
        showMenu();
        tap("Recurring Income & Expense");
        tapId("Recurring Rent $50.00");
        ASSERT_TRUE(editor());

        // Another program deletes, on a connection of its own.
        {
            base::Status error;
            auto otherStore = data::Store::open(context->store()->path(), context->store()->model(), error);
            ASSERT_TRUE(otherStore) << error.message();
            auto other = data::Context::make(otherStore);
            if (c.gone == Gone::Category) {
                for (const auto& row : rowsOf(*other, "ExpenseCategory", "name", std::string("Travel")))
                    other->deleteObject(row);
            } else {
                auto account = other->existingObject("Account", savings->id());
                ASSERT_TRUE(account);
                if (c.gone == Gone::AccountWithItsRows) {
                    for (const char* entity : { "Expense", "RecurringTransactions" }) {
                        for (const auto& row : rowsOf(*other, entity, "account", account))
                            other->deleteObject(row);
                    }
                }
                other->deleteObject(account);
            }
            ASSERT_TRUE(other->save().isOk());
        }
        if (c.folded)
            ASSERT_TRUE(context->noticeChangesElsewhere());

        c.change(*editor());
        driver.pumpUntilIdle();
        EXPECT_TRUE(driver.find(*c.words)) << driver.dumpTree();
        tap("Ok");
        EXPECT_FALSE(editor()->isUpdated());
    }
}
