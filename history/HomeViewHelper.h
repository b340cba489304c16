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

    // Enabled unless the date lies in the current day (0), month (1) or calendar year (2);
    // always enabled for other kinds.
    bool enableButton(base::Date date, int filterType) const;

    // "dd-MMM-yyyy", "MMM yyyy" or "yyyy"; nothing for other kinds.
    std::optional<std::string> getDateString(base::Date date, int filterType) const;
};
