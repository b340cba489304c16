#include "RecurringTestSupport.h"

#include "recurring/AccountTransferControl.h"
#include "recurring/AutoTransactionController.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"

namespace {

using namespace recurringtest;

class Transfers : public RecurringTest {
protected:
    void SetUp() override
    {
        RecurringTest::SetUp();
        savings = makeAccount("Savings");
        cash = makeAccount("Cash", 1);
    }

    void setBalance(const char* amount)
    {
        IncomeControl().addNewIncomeWithAmount(dec(amount), "Salary", at(2026, 1, 1, 8), "None", "", nullptr, savings);
        ASSERT_TRUE(context->save().isOk());
    }

    std::shared_ptr<RecurringAccountTransfer> makeTransfer(const char* amount, const char* recurringType,
        base::Date start, std::optional<base::Date> endDate = std::nullopt)
    {
        auto transfer = AccountTransferControl().addNewRecurringAccTransferFromAccount(
            savings, cash, dec(amount), start, recurringType, endDate, "None", "Rent share", false, start);
        EXPECT_TRUE(context->save().isOk());
        return transfer;
    }

    void pass() { ASSERT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::Done); }

    std::shared_ptr<AccountRecord> savings;
    std::shared_ptr<AccountRecord> cash;
};

TEST_F(Transfers, PermissionComparesTheExactBalance)
{
    setBalance("100.00");
    struct Case {
        const char* amount;
        bool negativeAllowed;
        bool allowed;
    };
    const Case cases[] = {
        { "100.00", false, true }, // the balance may reach exactly 0
        { "99.99", false, true },
        { "100.01", false, false }, // a cent short; whole units would have let it through
        { "100.50", false, false },
        { "100.50", true, true },
    };
    for (const auto& c : cases) {
        base::Defaults::standard().setBool(c.negativeAllowed, "AccountNegativeTransfer");
        EXPECT_EQ(AccountTransferControl().isAllowAccountTransfer("Savings", dec(c.amount)), c.allowed)
            << c.amount << (c.negativeAllowed ? " with overdrawing allowed" : "");
    }
    base::Defaults::standard().setBool(false, "AccountNegativeTransfer");
    EXPECT_FALSE(AccountTransferControl().isAllowAccountTransfer("Nobody", dec("1")));
}

TEST_F(Transfers, MonthlyTransferBooksBothLegsOnlyOnceDue)
{
    setBalance("500");
    base::Clock::set(at(2026, 1, 5, 10));
    auto transfer = makeTransfer("100", "Monthly", at(2026, 1, 5, 10));
    base::Clock::set(at(2026, 2, 4, 23, 59));
    pass();
    EXPECT_TRUE(rowDates(cash, "Income").empty());
    base::Clock::set(at(2026, 2, 5, 10, 0, 2));
    pass();
    EXPECT_EQ(joined(rowDates(cash, "Income")), "2026-02-05 10:00");
    EXPECT_EQ(joined(rowDates(savings, "Expense")), "2026-02-05 10:00");
    auto leg = ExpenseControl().getExpenseForCategory("Account Transfer", savings);
    ASSERT_TRUE(leg);
    EXPECT_EQ(leg->decimal("amount"), dec("100"));
    EXPECT_EQ(leg->text("comments"), "Rent share");
    EXPECT_EQ(cash->decimal("totalIncome"), dec("100"));
    EXPECT_EQ(savings->decimal("totalExpense"), dec("100"));
    EXPECT_EQ(transfer->date("lastRecurringDate"), at(2026, 2, 5, 10));
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(Transfers, EachOccurrenceIsTestedAgainstTheBalanceAtItsTurn)
{
    struct Case {
        const char* name;
        bool negativeAllowed;
        const char* expected;
    };
    const Case cases[] = {
        { "balance 100, two occurrences of 60: the second is refused", false, "2026-01-14 09:00" },
        { "overdrawing allowed: both booked", true, "2026-01-14 09:00, 2026-01-15 09:00" },
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh accounts for each case.
        savings = makeAccount("Savings " + std::to_string(++round));
        cash = makeAccount("Cash " + std::to_string(round));
        base::Defaults::standard().setBool(c.negativeAllowed, "AccountNegativeTransfer");
        setBalance("100");
        auto transfer = makeTransfer("60", "Daily", at(2026, 1, 13, 9));
        pass();
        EXPECT_EQ(joined(rowDates(cash, "Income")), c.expected);
        EXPECT_EQ(joined(rowDates(savings, "Expense")), c.expected);
        EXPECT_EQ(transfer->date("lastRecurringDate"), at(2026, 1, 15, 9));
        // A refused occurrence is passed over for good, even when money arrives later.
        setBalance("1000");
        pass();
        EXPECT_EQ(joined(rowDates(cash, "Income")), c.expected);
    }
}

TEST_F(Transfers, EndedTransferBooksItsLastDayThenExpires)
{
    setBalance("1000");
    base::Clock::set(at(2026, 1, 15, 10));
    auto transfer = makeTransfer("10", "Daily", at(2026, 1, 13, 20), at(2026, 1, 15, 8));
    pass();
    EXPECT_EQ(joined(rowDates(cash, "Income")), "2026-01-14 20:00, 2026-01-15 20:00");
    EXPECT_EQ(transfer->integer("expired"), 1);
    base::Clock::set(at(2026, 1, 20, 10));
    pass();
    EXPECT_EQ(rowDates(cash, "Income").size(), 2u);
}

TEST_F(Transfers, FutureEndDateBooksNothingAheadOfNow)
{
    setBalance("1000");
    auto transfer = makeTransfer("10", "Weekly", at(2026, 1, 1, 9), at(2026, 6, 1));
    pass();
    EXPECT_EQ(joined(rowDates(cash, "Income")), "2026-01-08 09:00, 2026-01-15 09:00");
    EXPECT_EQ(transfer->integer("expired"), 0);
}

TEST_F(Transfers, FailedSaveBooksNeitherLeg)
{
    setBalance("1000");
    auto transfer = makeTransfer("10", "Daily", at(2026, 1, 13, 9));
    poisonNextSave();
    EXPECT_EQ(AccountTransferControl().updateRecurringAccountTransfer(context), RecurringPassResult::SaveFailed);
    EXPECT_EQ(countOf("Income"), 1u); // the salary
    EXPECT_EQ(countOf("Expense"), 0u);
    EXPECT_EQ(transfer->date("lastRecurringDate"), at(2026, 1, 13, 9));
    EXPECT_EQ(cash->decimal("totalIncome"), dec("0"));
    EXPECT_EQ(savings->decimal("totalExpense"), dec("0"));
}

TEST_F(Transfers, TransferThatLostAnAccountIsDeleted)
{
    setBalance("1000");
    makeTransfer("10", "Daily", at(2026, 1, 13, 9));
    ASSERT_TRUE(context->save().isOk());
    // Deleting the row directly leaves the template without its target.
    context->deleteObject(cash);
    ASSERT_TRUE(context->save().isOk());
    pass();
    EXPECT_EQ(countOf("RecurringAccountTransfer"), 0u);
    EXPECT_EQ(countOf("Expense"), 0u);
}

} // namespace
