#pragma once

#include <cstdint>
#include <string>

// Told the category chosen in the all-categories picker (never a cancel).
class SelectAllCategoryDelegate {
public:
    virtual ~SelectAllCategoryDelegate() = default;
    virtual void didSelectCategory(const std::string& category, std::int64_t iconIdx) = 0;
};
