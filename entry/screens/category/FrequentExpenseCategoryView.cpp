#include "entry/screens/category/FrequentExpenseCategoryView.h"

std::shared_ptr<FrequentExpenseCategoryView> FrequentExpenseCategoryView::create(
    const ui::Rect& frame, const std::string& selectedCategory, bool isExpense)
{
    auto popup = std::make_shared<FrequentExpenseCategoryView>(frame, selectedCategory, isExpense);
    popup->setupView();
    return popup;
}

FrequentExpenseCategoryView::FrequentExpenseCategoryView(
    const ui::Rect& frame, const std::string& selectedCategory, bool isExpense)
    : FrequentCategoryView(frame, selectedCategory, isExpense, true)
{
}

void FrequentExpenseCategoryView::tellSelection(const std::string& name, std::int64_t iconIdx)
{
    if (auto delegate = frequentDelegate_.lock())
        delegate->didSelectCategory(name, iconIdx);
}

void FrequentExpenseCategoryView::tellAllCategories()
{
    if (auto delegate = frequentDelegate_.lock())
        delegate->didAllCategoryButtonTapped();
}
