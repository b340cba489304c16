#include "store/HomeViewData.h"

#include "platform/base/Log.h"

#include "store/VXDateTimeUtils.h"

void HomeViewData::show() const
{
    base::trace("Category Name " + categoryName_);
    base::trace("Amount " + amount_.toString());
    base::trace("Icon Index " + std::to_string(icon_idx_));
    base::trace("Date " + (date_ ? VXDateTimeUtils().stringFromDate(*date_) : std::string("(null)")));
}
