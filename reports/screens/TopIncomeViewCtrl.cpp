#include "reports/screens/TopIncomeViewCtrl.h"

#include "store/IncomeCategoryControl.h"

TopIncomeViewCtrl::TopIncomeViewCtrl() = default;

std::vector<TopReportRecord> TopIncomeViewCtrl::topCategories(
    const std::shared_ptr<AccountRecord>& account, base::Date date, int kind) const
{
    return IncomeCategoryControl().getTopIncomeCategoryForAccount(account, date, kind);
}
