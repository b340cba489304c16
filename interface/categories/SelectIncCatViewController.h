#pragma once

#include <memory>

#include "interface/categories/CategoryListViewCtrl.h"
#include "interface/categories/NewIncomeCategoryDelegate.h"
#include "interface/categories/SelectIncCatViewDelegate.h"

// The pushed "Select Category" list of income categories (see CategoryListViewCtrl); "+" presents
// NewIncomeCategoryViewCtrl. Made with std::make_shared; the opener sets the delegate and the
// current name (setSelectedIncCat_) and pushes it.
class SelectIncCatViewController : public CategoryListViewCtrl, public NewIncomeCategoryDelegate {
public:
    SelectIncCatViewController();

    void setDelegate(std::weak_ptr<SelectIncCatViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void incomeCategoryDidFinishedWithCategoryName(const std::string& name) override { takeNewCategory(name); }

protected:
    void report(const std::string& name) override;
    std::shared_ptr<ui::ViewController> makeNewCategoryScreen() override;

private:
    std::weak_ptr<SelectIncCatViewDelegate> delegate_;
};
