#pragma once

#include <string>

// Told, as the expense category list is left, the name it ends on.
class SelectExpCatViewDelegate {
public:
    virtual ~SelectExpCatViewDelegate() = default;
    virtual void expenseCategoryDidSelected(const std::string& category) = 0;
};
