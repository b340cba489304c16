#pragma once

#include <cstdint>
#include <string>

// Told what the user does in the frequent income categories popup.
class FrequentIncomeCategoryViewDelegate {
public:
    virtual ~FrequentIncomeCategoryViewDelegate() = default;
    // The user asked for the whole category list (the popup closes).
    virtual void didAllCategoryButtonTapped() { }
    // A category was picked (the popup stays open).
    virtual void didSelectCategory(const std::string& category, std::int64_t iconIdx) = 0;
};
