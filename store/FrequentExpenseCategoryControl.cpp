#include "store/FrequentExpenseCategoryControl.h"

FrequentExpenseCategoryControl::FrequentExpenseCategoryControl()
    : FrequentCounters(store::detail::CategoryKind::Expense)
{
}

std::optional<std::vector<FrequentCategory>> FrequentExpenseCategoryControl::getFrequentFromExpenseCategory() const
{
    return starterList();
}
