#include "interface/categories/NewExpenseCategoryViewCtrl.h"

NewExpenseCategoryViewCtrl::NewExpenseCategoryViewCtrl()
    : NewCategoryNameViewCtrl(true)
{
}

void NewExpenseCategoryViewCtrl::report(const std::string& name)
{
    if (auto delegate = delegate_.lock())
        delegate->expenseCategoryDidFinishedWithCategoryName(name);
}
