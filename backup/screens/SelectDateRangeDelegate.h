#pragma once

#include "platform/base/Date.h"

// Told how the date range chooser ended.
class SelectDateRangeDelegate {
public:
    virtual ~SelectDateRangeDelegate() = default;
    virtual void didSelectDateRangeFrom(base::Date startDate, base::Date endDate) = 0;
    virtual void didCancelDateRangeView() = 0;
};
