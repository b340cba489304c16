#include "interface/categories/SelectIncCatViewController.h"

#include "interface/categories/NewIncomeCategoryViewCtrl.h"

SelectIncCatViewController::SelectIncCatViewController()
    : CategoryListViewCtrl(false)
{
}

void SelectIncCatViewController::report(const std::string& name)
{
    if (auto delegate = delegate_.lock())
        delegate->incomeCategoryDidSelected(name);
}

std::shared_ptr<ui::ViewController> SelectIncCatViewController::makeNewCategoryScreen()
{
    auto screen = std::make_shared<NewIncomeCategoryViewCtrl>();
    screen->setDelegate_(std::dynamic_pointer_cast<NewIncomeCategoryDelegate>(shared_from_this()));
    return screen;
}
