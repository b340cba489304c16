#pragma once

#include <cstdint>
#include <string>

// Told the name and icon of a category the new-category popup has just stored.
class NewCategoryViewDelegate {
public:
    virtual ~NewCategoryViewDelegate() = default;
    virtual void didEnterCategory(const std::string& name, std::int64_t iconIdx) = 0;
};
