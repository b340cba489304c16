#pragma once

#include <optional>
#include <string>

#include "platform/base/Date.h"

// Date stepping and captions of the dashboard's period (kinds 0 day, 1 month, 2 year), and
// whether its "next" button may be used. Stateless; main thread in practice, any thread allowed.
class HomeViewHelper {
public:
    // One day, month or year later (or earlier) in the local calendar; the date itself for
    // other kinds.
    base::Date getNextDate(base::Date date, int filterType) const;
    base::Date getPrevDate(base::Date date, int filterType) const;

    // Whether the period after the one around the date (a day, a month, or the financial year)
    // has begun by today; always true for other kinds.
    bool enableButton(base::Date date, int filterType) const;

    // "dd-MMM-yyyy", "MMM yyyy", or the caption of the financial year around the date ("2026", or
    // "April, 2025 to March, 2026" when the year runs April to March); nothing for other kinds.
    std::optional<std::string> getDateString(base::Date date, int filterType) const;
};
