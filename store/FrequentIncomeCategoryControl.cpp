#include "store/FrequentIncomeCategoryControl.h"

FrequentIncomeCategoryControl::FrequentIncomeCategoryControl()
    : FrequentCounters(store::detail::CategoryKind::Income)
{
}

std::optional<std::vector<FrequentCategory>> FrequentIncomeCategoryControl::getFrequentFromIncomeCategory() const
{
    return starterList();
}
