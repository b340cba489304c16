#pragma once

#include <string>

// Told, as the income category list is left, the name it ends on.
class SelectIncCatViewDelegate {
public:
    virtual ~SelectIncCatViewDelegate() = default;
    virtual void incomeCategoryDidSelected(const std::string& category) = 0;
};
