#pragma once

#include "platform/base/Date.h"

// Told by the end-date screen until when a repetition runs: a date (isForever false), or no end
// at all (isForever true; the date is then to be ignored). The delegate keeps the answer and pops
// the screen.
class RecurringEndDateDelegate {
public:
    virtual ~RecurringEndDateDelegate() = default;
    virtual void recurringEndDateDidSelected(base::Date date, bool isForever) = 0;
};
