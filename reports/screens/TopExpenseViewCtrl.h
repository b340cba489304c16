#pragma once

#include "reports/screens/TopCategoryReportViewCtrl.h"

// "Top Expense": the expense categories of the default account ranked for one period.
class TopExpenseViewCtrl : public TopCategoryReportViewCtrl {
public:
    TopExpenseViewCtrl();

protected:
    bool isIncome() const override { return false; }
    std::string heading() const override { return "Top Expense"; }
    std::vector<TopReportRecord> topCategories(
        const std::shared_ptr<AccountRecord>& account, base::Date date, int kind) const override;
    std::optional<double> sectionHeaderHeight() const override { return std::nullopt; }
};
