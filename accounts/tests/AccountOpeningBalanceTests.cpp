#include <functional>

#include <gtest/gtest.h>

#include "platform/base/Defaults.h"
#include "platform/data/Context.h"
#include "platform/data/FetchRequest.h"

#include "accounts/AccountOpeningBalance.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/tests/StoreTestSupport.h"

namespace {

using storetest::at;
using storetest::dec;
using storetest::StoreTest;

class OpeningBalance : public StoreTest {
protected:
    // The account's rows as "Income Initial Balance 150.5 marked; Expense Food 3", then the cached
    // totals, so that a failure shows the whole account.
    std::string describe(const std::shared_ptr<AccountRecord>& account)
    {
        std::string text;
        for (const char* entity : { "Income", "Expense" }) {
            data::FetchRequest request { entity };
            request.setPredicate(data::Predicate::format("account = %@", { account }));
            request.setSortDescriptors({ { "amount", true } });
            base::Status error;
            for (const auto& row : context->executeFetchEx(request, error)) {
                text += std::string(entity) + " " + row->text("category") + " " + row->decimal("amount").toString()
                    + (row->integer("isOpeningBalance") == 1 ? " marked" : "") + "; ";
            }
        }
        return text + "totals " + account->decimal("totalIncome").toString() + "/"
            + account->decimal("totalExpense").toString();
    }
};

TEST_F(OpeningBalance, AddChangeAndSwapKeepTheCachedTotalsExact)
{
    auto cash = makeAccount("Cash", 1);
    AccountOpeningBalance balance;
    ASSERT_TRUE(balance.saveInitialBal(cash, true, dec("150.5")).isOk());
    EXPECT_EQ(describe(cash), "Income Initial Balance 150.5 marked; totals 150.5/0");
    EXPECT_EQ(balance.getCategoryAmount(cash), dec("150.5"));

    // Changing the amount of the row used to leave the cached total at the old amount.
    ASSERT_TRUE(balance.updateBalance(cash, true, dec("30")).isOk());
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(describe(cash), "Income Initial Balance 30 marked; totals 30/0");

    // From income to expense in one save: the income row goes, an expense row comes.
    ASSERT_TRUE(balance.updateBalance(cash, false, dec("20")).isOk());
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(describe(cash), "Expense Initial Balance 20 marked; totals 0/20");
    EXPECT_EQ(balance.getCategoryAmount(cash), dec("-20"));

    ASSERT_TRUE(balance.updateBalance(cash, true, dec("0")).isOk());
    EXPECT_EQ(describe(cash), "Income Initial Balance 0 marked; totals 0/0");
    EXPECT_EQ(balance.getCategoryAmount(cash), dec("0"));

    // A failed save changes nothing, neither the rows nor the totals.
    poisonNextSave();
    EXPECT_FALSE(balance.updateBalance(cash, false, dec("7")).isOk());
    EXPECT_EQ(describe(cash), "Income Initial Balance 0 marked; totals 0/0");
}

// A user category named "Initial Balance" used to be read and rewritten as the opening balance.
TEST_F(OpeningBalance, AUserCategoryOfTheSameNameIsNeverTouched)
{
    auto cash = makeAccount("Cash", 1);
    ASSERT_TRUE(IncomeControl().addNewIncomeWithAmount(
        dec("500"), "Initial Balance", at(2026, 1, 2), "None", "", nullptr, cash));
    ASSERT_TRUE(context->save().isOk());
    AccountOpeningBalance balance;
    EXPECT_EQ(balance.getCategoryAmount(cash), dec("0"));

    ASSERT_TRUE(balance.updateBalance(cash, false, dec("40")).isOk());
    EXPECT_EQ(describe(cash), "Income Initial Balance 500; Expense Initial Balance 40 marked; totals 500/40");
    EXPECT_EQ(balance.getCategoryAmount(cash), dec("-40"));
    ASSERT_TRUE(balance.updateBalance(cash, true, dec("60")).isOk());
    EXPECT_EQ(describe(cash), "Income Initial Balance 60 marked; Income Initial Balance 500; totals 560/0");
}

// An upgraded store's opening balances carry no mark; they used to be lost to the edit popup,
// which then added a second opening balance beside them.
TEST_F(OpeningBalance, EarlierOpeningBalancesAreMarkedOnceAndLaterUserRowsAreNot)
{
    auto cash = makeAccount("Cash", 1);
    ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(
        dec("25"), "Initial Balance", at(2026, 1, 2), "None", "", nullptr, cash));
    ASSERT_TRUE(context->save().isOk());
    AccountOpeningBalance balance;
    EXPECT_EQ(balance.getCategoryAmount(cash), dec("0"));
    ASSERT_TRUE(balance.markEarlierOpeningBalances().isOk());
    EXPECT_EQ(balance.getCategoryAmount(cash), dec("-25"));

    // A row of a user's own category "Initial Balance" written afterwards stays unmarked.
    ASSERT_TRUE(
        IncomeControl().addNewIncomeWithAmount(dec("7"), "Initial Balance", at(2026, 1, 2), "None", "", nullptr, cash));
    ASSERT_TRUE(context->save().isOk());
    ASSERT_TRUE(balance.markEarlierOpeningBalances().isOk());
    EXPECT_EQ(describe(cash), "Income Initial Balance 7; Expense Initial Balance 25 marked; totals 7/25");
}

// Both paths read the marked rows and then save: a failed read counted as none, so a second
// opening balance was added beside the first (or the other sign's one stayed), and the one-time
// marking saved its flag with rows left unmarked for good. They stop now, saving nothing.
TEST_F(OpeningBalance, AFailedReadOfTheRowsSavesNothing)
{
    auto cash = makeAccount("Cash", 1);
    auto bank = makeAccount("Bank");
    AccountOpeningBalance balance;
    ASSERT_TRUE(balance.saveInitialBal(cash, false, dec("20")).isOk());
    // Rows of a store from before the mark.
    ASSERT_TRUE(
        IncomeControl().addNewIncomeWithAmount(dec("7"), "Initial Balance", at(2026, 1, 2), "None", "", nullptr, bank));
    ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(
        dec("25"), "Initial Balance", at(2026, 1, 2), "None", "", nullptr, bank));
    ASSERT_TRUE(context->save().isOk());

    struct Case {
        const char* name;
        const char* unreadable;
        std::function<base::Status()> run;
    };
    const Case cases[] = {
        { "amount changed", "Expense", [&] { return balance.updateBalance(cash, false, dec("30")); } },
        { "sign changed", "Expense", [&] { return balance.updateBalance(cash, true, dec("30")); } },
        { "earlier balances marked", "Income", [&] { return balance.markEarlierOpeningBalances(); } },
        { "earlier balances marked", "Expense", [&] { return balance.markEarlierOpeningBalances(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + c.unreadable + " unreadable");
        // As on a first start: the marking has not run yet.
        base::Defaults::standard().setBool(false, "kOpeningBalancesMarked");
        const auto before = describe(cash) + " | " + describe(bank);
        context->failFetchesOfForTesting(c.unreadable);
        auto status = c.run();
        context->failFetchesOfForTesting("");
        EXPECT_FALSE(status.isOk());
        EXPECT_FALSE(context->hasChanges());
        EXPECT_EQ(describe(cash) + " | " + describe(bank), before);
    }
    // The failed marking did not count as done.
    ASSERT_TRUE(balance.markEarlierOpeningBalances().isOk());
    EXPECT_EQ(describe(bank), "Income Initial Balance 7 marked; Expense Initial Balance 25 marked; totals 7/25");
}

} // namespace
