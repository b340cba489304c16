#include "interface/ExpenseCategoryIconContainer.h"

#include "platform/base/NoDestructor.h"

namespace {

std::vector<std::string_view> expenseNames()
{
    std::vector<std::string_view> names;
    for (auto name : CategoryIconTable::expenseOwnNames())
        names.push_back(name);
    for (auto name : CategoryIconTable::commonNames())
        names.push_back(name);
    names.push_back("c_utensils");
    return names;
}

} // namespace

ExpenseCategoryIconContainer& ExpenseCategoryIconContainer::instance()
{
    static base::NoDestructor<ExpenseCategoryIconContainer> shared;
    return *shared;
}

ExpenseCategoryIconContainer::ExpenseCategoryIconContainer()
    : table_(expenseNames(), 16)
{
}
