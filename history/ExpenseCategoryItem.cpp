#include "history/ExpenseCategoryItem.h"

#include "platform/base/Log.h"

void ExpenseCategoryItem::show() const
{
    base::log("Category Name " + categoryName_);
    base::log("Amount " + amount_.toString());
    base::log("Icon Index " + (icon_idx_ ? std::to_string(*icon_idx_) : std::string("(null)")));
}
