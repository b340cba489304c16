#pragma once

#include <string>

#include "platform/base/Date.h"

// Told the choice of the pushed period list when it closes: a named period or a custom range.
class ExportPeriodViewCtrlDelegate {
public:
    virtual ~ExportPeriodViewCtrlDelegate() = default;
    virtual void selectedPeriodType(const std::string& period) = 0;
    virtual void selectedPeriodRangeWithStartDate(base::Date startDate, base::Date endDate) = 0;
};
