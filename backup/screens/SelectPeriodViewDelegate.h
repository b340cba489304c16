#pragma once

#include <string>

#include "platform/base/Date.h"

// Told what the period chooser chose: a named period, or a custom range of whole days.
class SelectPeriodViewDelegate {
public:
    virtual ~SelectPeriodViewDelegate() = default;
    virtual void didSelectePeriodType(const std::string& period) = 0;
    virtual void didSelectPeriodRangeWithStartDate(base::Date startDate, base::Date endDate) = 0;
};
