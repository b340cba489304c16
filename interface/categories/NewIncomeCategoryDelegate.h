#pragma once

#include <string>

// Told the name of the income category the new-category screen has just stored.
class NewIncomeCategoryDelegate {
public:
    virtual ~NewIncomeCategoryDelegate() = default;
    virtual void incomeCategoryDidFinishedWithCategoryName(const std::string& name) = 0;
};
