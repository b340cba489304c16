#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/CategoryData.h"
#include "store/FrequentCategory.h"

namespace ui {
class Image;
}

// What the category screens read of one kind (income or expense): every group with its
// categories, and the use counters (most used first) of the categories there are. Reading goes to the store and may run
// on any thread; the screens read off the main thread and install the answer on it.
struct CategoryLists {
    std::vector<CategoryGroupData> groups;
    std::vector<FrequentCategory> frequent;

    static CategoryLists read(bool isExpense);
    // All category names of the kind in alphabetical order (ignoring case and accents).
    static std::vector<std::string> names(bool isExpense);

    // The kind's icon table (main thread).
    static std::shared_ptr<ui::Image> icon(bool isExpense, std::int64_t iconIdx);
    static const std::vector<std::shared_ptr<ui::Image>>& icons(bool isExpense);
};

// The category search of the grids and lists: the names that contain the text, ignoring case and
// accents; an empty text matches every name.
namespace CategorySearch {

// The groups, each with its matching categories; groups without a match are left out.
std::vector<CategoryGroupData> filterGroups(const std::vector<CategoryGroupData>& groups, const std::string& text);
std::vector<std::string> filterNames(const std::vector<std::string>& names, const std::string& text);
// The row an index letter scrolls to: the first name after the letter (ignoring case and
// accents), the last row when none is; -1 for an empty list.
int rowForIndexLetter(const std::vector<std::string>& names, const std::string& letter);

} // namespace CategorySearch
