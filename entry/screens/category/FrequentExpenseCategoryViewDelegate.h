#pragma once

#include <cstdint>
#include <string>

// Told what the user does in the frequent expense categories popup.
class FrequentExpenseCategoryViewDelegate {
public:
    virtual ~FrequentExpenseCategoryViewDelegate() = default;
    // The user asked for the whole category list (the popup closes).
    virtual void didAllCategoryButtonTapped() { }
    // A category was picked (the popup stays open).
    virtual void didSelectCategory(const std::string& category, std::int64_t iconIdx) = 0;
};
