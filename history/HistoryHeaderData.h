#pragma once

#include <string>

// The History screen's header for one period: its caption, the formatted income and expense
// sums and the counts ("%ld items"). Plain values.
struct HistoryHeaderData {
    std::string historyDate_;
    std::string totalIncomeAmount_;
    std::string totalExpenseAmount_;
    std::string totalIncomeCount_;
    std::string totalExpenseCount_;
};
