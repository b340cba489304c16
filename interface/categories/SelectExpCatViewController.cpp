#include "interface/categories/SelectExpCatViewController.h"

#include "interface/categories/NewExpenseCategoryViewCtrl.h"

SelectExpCatViewController::SelectExpCatViewController()
    : CategoryListViewCtrl(true)
{
}

void SelectExpCatViewController::report(const std::string& name)
{
    if (auto delegate = delegate_.lock())
        delegate->expenseCategoryDidSelected(name);
}

std::shared_ptr<ui::ViewController> SelectExpCatViewController::makeNewCategoryScreen()
{
    auto screen = std::make_shared<NewExpenseCategoryViewCtrl>();
    screen->setDelegate_(std::dynamic_pointer_cast<NewExpenseCategoryDelegate>(shared_from_this()));
    return screen;
}
