#pragma once

#include <memory>
#include <string>

#include "interface/categories/NewCategoryNameViewCtrl.h"
#include "interface/categories/NewExpenseCategoryDelegate.h"

// The "New Category" screen of the expense list picker (see NewCategoryNameViewCtrl): it stores the
// expense category in the group "Others" and then tells the delegate its name.
class NewExpenseCategoryViewCtrl : public NewCategoryNameViewCtrl {
public:
    NewExpenseCategoryViewCtrl();

    void setDelegate_(std::weak_ptr<NewExpenseCategoryDelegate> delegate) { delegate_ = std::move(delegate); }

protected:
    void report(const std::string& name) override;

private:
    std::weak_ptr<NewExpenseCategoryDelegate> delegate_;
};
