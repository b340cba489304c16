#include "reports/screens/TopExpenseViewCtrl.h"

#include "store/ExpenseCategoryControl.h"

TopExpenseViewCtrl::TopExpenseViewCtrl() = default;

std::vector<TopReportRecord> TopExpenseViewCtrl::topCategories(
    const std::shared_ptr<AccountRecord>& account, base::Date date, int kind) const
{
    return ExpenseCategoryControl().getTopExpenseCategoryForAccount(account, date, kind);
}
