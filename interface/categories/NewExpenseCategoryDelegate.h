#pragma once

#include <string>

// Told the name of the expense category the new-category screen has just stored.
class NewExpenseCategoryDelegate {
public:
    virtual ~NewExpenseCategoryDelegate() = default;
    virtual void expenseCategoryDidFinishedWithCategoryName(const std::string& name) = 0;
};
