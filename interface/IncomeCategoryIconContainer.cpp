#include "interface/IncomeCategoryIconContainer.h"

#include "platform/base/NoDestructor.h"

namespace {

std::vector<std::string_view> incomeNames()
{
    std::vector<std::string_view> names;
    for (auto name : CategoryIconTable::incomeOwnNames())
        names.push_back(name);
    for (auto name : CategoryIconTable::commonNames())
        names.push_back(name);
    return names;
}

} // namespace

IncomeCategoryIconContainer& IncomeCategoryIconContainer::instance()
{
    static base::NoDestructor<IncomeCategoryIconContainer> shared;
    return *shared;
}

IncomeCategoryIconContainer::IncomeCategoryIconContainer()
    : table_(incomeNames(), 9)
{
}
