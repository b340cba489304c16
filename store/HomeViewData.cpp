#include "store/HomeViewData.h"

#include "platform/base/Log.h"
#include "store/VXDateTimeUtils.h"

void HomeViewData::show() const
{
    base::log("Category Name " + categoryName_);
    base::log("Amount " + amount_.toString());
    base::log("Icon Index " + std::to_string(icon_idx_));
    base::log("Date " + (date_ ? VXDateTimeUtils().stringFromDate(*date_) : std::string("(null)")));
}
