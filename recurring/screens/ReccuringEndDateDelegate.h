#pragma once

#include "platform/base/Date.h"

// Told by the end-date screen until when a repetition runs: a date (isForever false), or no end
// at all (isForever true; the date is then to be ignored). The delegate keeps the answer and pops
// the screen.
class ReccuringEndDateDelegate {
public:
    virtual ~ReccuringEndDateDelegate() = default;
    virtual void recurringEndDateDidSelected(base::Date date, bool isForever) = 0;
};
