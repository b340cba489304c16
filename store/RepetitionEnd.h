#pragma once

#include <optional>
#include <string>

#include "platform/base/Date.h"

// The end of a repetition (a template's "endDate"): the one rule the entry forms, the transfer
// screens, the editors and the store apply to it, and the one text that refuses it. Pure; any
// thread.
class RepetitionEnd {
public:
    // Does `end` lie before `start`? Times are compared too; an end equal to the start is allowed.
    static bool isBeforeStart(base::Date start, base::Date end) { return end < start; }
    // The same for an optional end: no end (forever) never lies before the start.
    static bool isBeforeStart(base::Date start, std::optional<base::Date> end)
    {
        return end && isBeforeStart(start, *end);
    }

    // The refusal of an end before the start, localised: "Select an end date greater than start
    // date". The forms show it in an alert titled "Warning".
    static std::string beforeStartMessage();
};
