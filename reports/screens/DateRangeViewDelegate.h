#pragma once

#include "platform/base/Date.h"

// The answer of the date-range screen. Exactly one of the two comes per opening: Done with a
// valid range, or Cancel (also when the sheet is swiped away). The receiver dismisses the screen.
class DateRangeViewDelegate {
public:
    virtual ~DateRangeViewDelegate() = default;
    virtual void selectedStartDate(base::Date startDate, base::Date endDate) = 0;
    virtual void cancelDateRangeView() = 0;
};
