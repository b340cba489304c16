#include "history/ExpenseCategoryItem.h"

#include "platform/base/Log.h"

void ExpenseCategoryItem::show() const
{
    base::trace("Category Name " + categoryName_);
    base::trace("Amount " + amount_.toString());
    base::trace("Icon Index " + (icon_idx_ ? std::to_string(*icon_idx_) : std::string("(null)")));
}
