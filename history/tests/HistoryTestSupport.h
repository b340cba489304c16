#pragma once

#include <string>
#include <vector>

#include "history/FilterOptions.h"
#include "history/RecentTransList.h"
#include "recurring/tests/RecurringTestSupport.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/tests/StoreTestSupport.h"

namespace historytest {

using namespace storetest;

// The recurring engine's reset (resetRecurringState), the recent-transaction snapshots and the
// History period read again from the new home. Every program that uses the history calls it
// before each test.
inline void resetHistoryState()
{
    recurringtest::resetRecurringState();
    RecentTransList::getInstance().resetForTesting();
    FilterOptions::instance().resetForTesting();
}

inline std::string text(base::Date date)
{
    return VXDateTimeUtils().logStringFromDate(date).substr(0, 16);
}

class HistoryTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        account = makeAccount("Cash", 1);
    }

    std::shared_ptr<Income> income(const char* amount, base::Date date, const char* category = "Salary",
        std::shared_ptr<AccountRecord> owner = nullptr)
    {
        auto row = IncomeControl().addNewIncomeWithAmount(
            dec(amount), category, date, "None", "", nullptr, owner ? owner : account);
        EXPECT_TRUE(context->save().isOk());
        return row;
    }

    std::shared_ptr<Expense> expense(const char* amount, base::Date date, const char* category = "Food",
        std::shared_ptr<AccountRecord> owner = nullptr)
    {
        auto row = ExpenseControl().addNewExpenseWithAmount(
            dec(amount), category, date, "None", "", nullptr, owner ? owner : account);
        EXPECT_TRUE(context->save().isOk());
        return row;
    }

    // "Income Salary 2026-01-03 10:00; Expense Food ..." for comparing whole lists.
    static std::string describe(const std::vector<std::shared_ptr<data::Object>>& rows)
    {
        std::string result;
        for (const auto& row : rows) {
            result += result.empty() ? "" : "; ";
            result += row->entityName() + " " + row->text("category") + " " + row->decimal("amount").toString() + " "
                + text(row->date("date"));
        }
        return result;
    }

    std::shared_ptr<AccountRecord> account;
};

} // namespace historytest
