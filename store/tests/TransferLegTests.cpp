#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/IncomeExpDBInterface.h"
#include "store/RepeatType.h"
#include "store/TransferLegs.h"
#include "store/detail/Fetch.h"

namespace {

using storetest::at;
using storetest::dec;
using storetest::StoreTest;

// The two rows of a transfer used to be strangers: deleting one side from a list left the money
// gone from one account and arrived nowhere.
class TransferLegsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cash = makeAccount("Cash", 1);
        bank = makeAccount("Bank");
        euro = makeAccount("Euro");
        euro->setValue("currencyCode", "EUR");
        ASSERT_TRUE(context->save().isOk());
    }

    void book(const std::shared_ptr<data::Object>& from, const std::shared_ptr<data::Object>& to, const char* amount,
        const char* received, base::Date date)
    {
        ASSERT_TRUE(IncomeExpDBInterface().bookAccountTransfer(from, to, dec(amount), dec(received), "Account Transfer",
            date, RepeatType::None, std::nullopt, "None", ""));
    }

    // The row of `entity` in the account with that amount and date.
    std::shared_ptr<data::Object> row(
        const char* entity, const std::shared_ptr<data::Object>& account, const char* amount, base::Date date)
    {
        for (const auto& each : store::detail::fetchObjects(context, entity, std::nullopt)) {
            if (each->object("account") == account && each->decimal("amount") == dec(amount)
                && each->date("date") == date)
                return each;
        }
        ADD_FAILURE() << entity << " " << amount << " not found";
        return nullptr;
    }

    static std::string describe(const std::shared_ptr<data::Object>& row)
    {
        if (!row)
            return "none";
        return row->entityName() + " " + row->object("account")->text("name") + " " + row->decimal("amount").toString();
    }

    // "name income/expense" of each account, from the cached totals and from the rows themselves.
    std::string balances()
    {
        std::string text;
        for (const auto& account : { cash, bank, euro }) {
            text += account->text("name") + " " + account->decimal("totalIncome").toString() + "/"
                + account->decimal("totalExpense").toString() + " rows "
                + IncomeControl().getIncomeTotalForAccount(account).toString() + "/"
                + ExpenseControl().getExpenseTotalForAccount(account).toString() + "; ";
        }
        return text;
    }

    std::shared_ptr<data::Object> cash, bank, euro;
};

TEST_F(TransferLegsTest, EachLegFindsTheOtherAccountsRowOfTheSameTimeAndAmount)
{
    const auto nine = at(2026, 1, 10, 9);
    const auto ten = at(2026, 1, 10, 10);
    book(cash, bank, "10", "10", nine);
    book(cash, bank, "7", "7", nine); // same time, another amount
    book(cash, bank, "10", "10", ten); // same amount, another time
    book(cash, euro, "10", "9.2", ten); // two currencies: the amounts differ
    auto food = context->insertNewObject("Expense");
    food->setValue("account", cash);
    food->setValue("amount", dec("10"));
    food->setValue("category", "Food");
    food->setValue("date", nine);
    // A row named like a leg whose other side is nowhere: no twin to pair with.
    auto lone = context->insertNewObject("Income");
    lone->setValue("account", bank);
    lone->setValue("amount", dec("3"));
    lone->setValue("category", "Account Transfer");
    lone->setValue("date", nine);
    ASSERT_TRUE(context->save().isOk());

    struct Case {
        const char* what;
        std::shared_ptr<data::Object> leg;
        const char* twin;
    };
    const Case cases[] = {
        { "debit 10 at nine", row("Expense", cash, "10", nine), "Income Bank 10" },
        { "credit 10 at nine", row("Income", bank, "10", nine), "Expense Cash 10" },
        { "debit 7 at nine", row("Expense", cash, "7", nine), "Income Bank 7" },
        { "credit 10 at ten", row("Income", bank, "10", ten), "Expense Cash 10" },
        { "debit to euros", row("Income", euro, "9.2", ten), "Expense Cash 10" },
        { "not a transfer", food, "none" },
        { "leg without its other side", lone, "none" },
        { "no row", nullptr, "none" },
    };
    for (const auto& c : cases) {
        auto twin = TransferLegs::twinOf(c.leg);
        EXPECT_EQ(describe(twin), c.twin) << c.what;
        if (twin) {
            EXPECT_EQ(twin->date("date"), c.leg->date("date")) << c.what;
        }
    }
    // The debit at ten has two credits of that time; the one of its own currency and amount is it.
    EXPECT_EQ(describe(TransferLegs::twinOf(row("Expense", cash, "10", ten))), "Income Bank 10");
    EXPECT_EQ(TransferLegs::twinAccountOf(row("Income", bank, "7", nine)), cash);
}

TEST_F(TransferLegsTest, DeletingOneSideDeletesBothInOneSave)
{
    const auto nine = at(2026, 1, 10, 9);
    book(cash, bank, "10", "10", nine);
    const auto before = balances();
    EXPECT_EQ(before, "Cash 0/10 rows 0/10; Bank 10/0 rows 10/0; Euro 0/0 rows 0/0; ");

    // A failed save deletes neither side.
    auto leg = row("Expense", cash, "10", nine);
    poisonNextSave();
    EXPECT_FALSE(TransferLegs::deleteWithTwin(leg).isOk());
    EXPECT_FALSE(leg->isDeleted());
    EXPECT_EQ(countOf("Income"), 1u);
    EXPECT_EQ(countOf("Expense"), 1u);

    // The Cash side deleted: the Bank side goes with it, and neither account keeps a trace.
    ASSERT_TRUE(TransferLegs::deleteWithTwin(leg).isOk());
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(countOf("Income"), 0u);
    EXPECT_EQ(countOf("Expense"), 0u);
    EXPECT_EQ(balances(), "Cash 0/0 rows 0/0; Bank 0/0 rows 0/0; Euro 0/0 rows 0/0; ");

    // Asked again about the deleted row: nothing more happens.
    EXPECT_TRUE(TransferLegs::deleteWithTwin(leg).isOk());
}

TEST_F(TransferLegsTest, AnEditMayNotChangeOneSidesAmountOrTime)
{
    const auto nine = at(2026, 1, 10, 9);
    book(cash, bank, "10", "10", nine);
    auto leg = row("Income", bank, "10", nine);
    struct Case {
        const char* what;
        const char* amount;
        base::Date date;
        bool refused;
    };
    const Case cases[] = {
        { "the same amount and time (comments, category)", "10", nine, false },
        { "another amount", "12", nine, true },
        { "another time", "10", at(2026, 1, 10, 9, 1), true },
        { "both", "1", at(2026, 2, 1), true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(TransferLegs::twinBlockingEdit(leg, dec(c.amount), c.date).twin),
            c.refused ? "Expense Cash 10" : "none")
            << c.what;
}

} // namespace
