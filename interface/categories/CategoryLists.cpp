#include "interface/categories/CategoryLists.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "platform/base/TextFolding.h"

#include "interface/ExpenseCategoryIconContainer.h"
#include "interface/IncomeCategoryIconContainer.h"
#include "store/ExpenseCategoryControl.h"
#include "store/FrequentExpenseCategoryControl.h"
#include "store/FrequentIncomeCategoryControl.h"
#include "store/IncomeCategoryControl.h"
#include "store/StoreContext.h"

CategoryLists CategoryLists::read(bool isExpense)
{
    CategoryLists lists;
    if (isExpense) {
        lists.groups = ExpenseCategoryControl().getAll().value_or(std::vector<ExpenseCategoryData> {});
        lists.frequent = FrequentExpenseCategoryControl().getAll().value_or(std::vector<FrequentCategory> {});
    } else {
        lists.groups = IncomeCategoryControl().getAll().value_or(std::vector<IncomeCategoryData> {});
        lists.frequent = FrequentIncomeCategoryControl().getAll().value_or(std::vector<FrequentCategory> {});
    }
    // The use counters are kept by name apart from the categories: a category another program
    // deleted keeps its counter, and is no choice to offer.
    std::unordered_set<std::string> names;
    for (const auto& group : lists.groups) {
        for (const auto& category : group.subCategories_)
            names.insert(category.name_);
    }
    std::erase_if(lists.frequent, [&](const FrequentCategory& used) { return !names.contains(used.name_); });
    return lists;
}

std::vector<std::string> CategoryLists::names(bool isExpense)
{
    std::vector<std::string> names;
    auto context = StoreContext::get();
    auto rows = isExpense ? ExpenseCategoryControl().getExpenseCategoryFromContext(context)
                          : IncomeCategoryControl().getIncomeCategoryFromContext(context);
    for (const auto& row : rows)
        names.push_back(row->text("name"));
    // Alphabetical as a reader expects it: "Ümlaut" among the U's, "apples" among the A's.
    std::vector<std::pair<std::string, std::string>> keyed;
    for (auto& name : names)
        keyed.emplace_back(base::foldedForSearch(name), std::move(name));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    names.clear();
    for (auto& [key, name] : keyed)
        names.push_back(std::move(name));
    return names;
}

std::shared_ptr<ui::Image> CategoryLists::icon(bool isExpense, std::int64_t iconIdx)
{
    return isExpense ? ExpenseCategoryIconContainer::instance().getImageFrom(iconIdx)
                     : IncomeCategoryIconContainer::instance().getImageFrom(iconIdx);
}

const std::vector<std::shared_ptr<ui::Image>>& CategoryLists::icons(bool isExpense)
{
    return isExpense ? ExpenseCategoryIconContainer::instance().getIconsArr()
                     : IncomeCategoryIconContainer::instance().getIconsArr();
}

namespace CategorySearch {

std::vector<CategoryGroupData> filterGroups(const std::vector<CategoryGroupData>& groups, const std::string& text)
{
    if (text.empty())
        return groups;
    auto wanted = base::foldedForSearch(text);
    std::vector<CategoryGroupData> found;
    for (const auto& group : groups) {
        CategoryGroupData matching { group.category_, {} };
        for (const auto& category : group.subCategories_) {
            if (base::foldedForSearch(category.name_).find(wanted) != std::string::npos)
                matching.subCategories_.push_back(category);
        }
        if (!matching.subCategories_.empty())
            found.push_back(std::move(matching));
    }
    return found;
}

std::vector<std::string> filterNames(const std::vector<std::string>& names, const std::string& text)
{
    if (text.empty())
        return names;
    auto wanted = base::foldedForSearch(text);
    std::vector<std::string> found;
    for (const auto& name : names) {
        if (base::foldedForSearch(name).find(wanted) != std::string::npos)
            found.push_back(name);
    }
    return found;
}

int rowForIndexLetter(const std::vector<std::string>& names, const std::string& letter)
{
    if (names.empty())
        return -1;
    auto key = base::foldedForSearch(letter);
    int count = static_cast<int>(names.size());
    for (int row = 0; row < count; ++row) {
        if (base::foldedForSearch(names[static_cast<std::size_t>(row)]) > key)
            return row;
    }
    return count - 1;
}

} // namespace CategorySearch
