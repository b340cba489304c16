#include "entry/screens/category/FrequentIncomeCategoryView.h"

std::shared_ptr<FrequentIncomeCategoryView> FrequentIncomeCategoryView::create(
    const ui::Rect& frame, const std::string& selectedCategory, bool isExpense)
{
    auto popup = std::make_shared<FrequentIncomeCategoryView>(frame, selectedCategory, isExpense);
    popup->setupView();
    return popup;
}

FrequentIncomeCategoryView::FrequentIncomeCategoryView(
    const ui::Rect& frame, const std::string& selectedCategory, bool isExpense)
    : FrequentCategoryView(frame, selectedCategory, isExpense, false)
{
}

void FrequentIncomeCategoryView::tellSelection(const std::string& name, std::int64_t iconIdx)
{
    if (auto delegate = frequentDelegate_.lock())
        delegate->didSelectCategory(name, iconIdx);
}

void FrequentIncomeCategoryView::tellAllCategories()
{
    if (auto delegate = frequentDelegate_.lock())
        delegate->didAllCategoryButtonTapped();
}
