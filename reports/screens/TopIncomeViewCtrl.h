#pragma once

#include "reports/screens/TopCategoryReportViewCtrl.h"

// "Top Income": the income categories of the default account ranked for one period.
class TopIncomeViewCtrl : public TopCategoryReportViewCtrl {
public:
    TopIncomeViewCtrl();

protected:
    bool isIncome() const override { return true; }
    std::string heading() const override { return "Top Income"; }
    std::vector<TopReportRecord> topCategories(
        const std::shared_ptr<AccountRecord>& account, base::Date date, int kind) const override;
    std::optional<double> sectionHeaderHeight() const override { return 0.001; }
};
