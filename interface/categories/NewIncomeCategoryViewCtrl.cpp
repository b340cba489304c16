#include "interface/categories/NewIncomeCategoryViewCtrl.h"

NewIncomeCategoryViewCtrl::NewIncomeCategoryViewCtrl()
    : NewCategoryNameViewCtrl(false)
{
}

void NewIncomeCategoryViewCtrl::report(const std::string& name)
{
    if (auto delegate = delegate_.lock())
        delegate->incomeCategoryDidFinishedWithCategoryName(name);
}
