#pragma once

#include <memory>
#include <string>

#include "interface/categories/NewCategoryNameViewCtrl.h"
#include "interface/categories/NewIncomeCategoryDelegate.h"

// The "New Category" screen of the income list picker (see NewCategoryNameViewCtrl): it stores the
// income category in the group "Others" and then tells the delegate its name.
class NewIncomeCategoryViewCtrl : public NewCategoryNameViewCtrl {
public:
    NewIncomeCategoryViewCtrl();

    void setDelegate_(std::weak_ptr<NewIncomeCategoryDelegate> delegate) { delegate_ = std::move(delegate); }

protected:
    void report(const std::string& name) override;

private:
    std::weak_ptr<NewIncomeCategoryDelegate> delegate_;
};
