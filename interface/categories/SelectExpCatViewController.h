#pragma once

#include <memory>

#include "interface/categories/CategoryListViewCtrl.h"
#include "interface/categories/NewExpenseCategoryDelegate.h"
#include "interface/categories/SelectExpCatViewDelegate.h"

// The pushed "Select Category" list of expense categories (see CategoryListViewCtrl); "+" presents
// NewExpenseCategoryViewCtrl. Made with std::make_shared; the opener sets the delegate and the
// current name (setSelectedIncCat_) and pushes it.
class SelectExpCatViewController : public CategoryListViewCtrl, public NewExpenseCategoryDelegate {
public:
    SelectExpCatViewController();

    void setDelegate(std::weak_ptr<SelectExpCatViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void expenseCategoryDidFinishedWithCategoryName(const std::string& name) override { takeNewCategory(name); }

protected:
    void report(const std::string& name) override;
    std::shared_ptr<ui::ViewController> makeNewCategoryScreen() override;

private:
    std::weak_ptr<SelectExpCatViewDelegate> delegate_;
};
