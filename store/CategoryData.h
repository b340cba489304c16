#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One category of a kind (income or expense) as plain values, and a group of them. The income
// and expense records have the same shape.
struct SubCategoryData {
    std::string name_;
    std::string recordUUID_;
    std::optional<std::int64_t> iconIdx_; // nothing: not given
    std::string modifiedTime_;
    std::string unixTimeStamp_;
    std::optional<std::int64_t> isDelete_; // 0 or 1; nothing: not given
};

using IncomeSubCategoryData = SubCategoryData;
using ExpenseSubCategoryData = SubCategoryData;

struct CategoryGroupData {
    std::string category_; // the group's name
    std::vector<SubCategoryData> subCategories_;
};

using IncomeCategoryData = CategoryGroupData;
using ExpenseCategoryData = CategoryGroupData;

// Whether renaming a category also renames the category text of the transactions and repeating
// templates that use the old name.
enum class RenameTransactions { No, Yes };

// How renaming a category ended.
enum class RenameOutcome {
    Renamed,
    NotFound, // no category of that kind has the old name
    NameTaken, // another category of that kind has the new name
    Failed, // the save failed; nothing changed
};
