#pragma once

#include <optional>
#include <string_view>

#include "platform/base/Calendar.h"
#include "platform/base/Date.h"

// The occurrences of a repeating series. Occurrence 0 is the anchor (the series' start); each
// later one is computed from the anchor, never from the occurrence before it:
// - days, weeks and months are added to the anchor's local date and wall-clock time, so a day the
//   target month lacks becomes that month's last day for that month only (31 January gives
//   28 February, then 31 March), and a time the clock skips (02:30 on a spring-forward day) moves
//   forward by the gap on that day only;
// - "Bi-Monthly" occurrences are the 1sts and 15ths at 00:00 that follow the anchor.
// A type is recognised by its stored text or by its localised text. A value, in the device time
// zone of the moment it was made; any thread.
class RecurringSeries {
public:
    // Nothing for "None" and texts that are no repeat type.
    static std::optional<RecurringSeries> make(base::Date anchor, std::string_view recurringType);

    base::Date anchor() const { return anchor_; }

    // Occurrence `index`, counted from the anchor (index 0). Requires: index >= 0.
    base::Date occurrence(int index) const;

    struct Occurrence {
        int index;
        base::Date date;
    };
    // The earliest occurrence strictly after `date` (the anchor itself when `date` lies before it).
    Occurrence firstAfter(base::Date date) const;

    enum class Unit { Day, Month, HalfMonth };

private:
    RecurringSeries(base::Date anchor, Unit unit, int amount);

    // The index whose occurrence lies near `date`, to start the exact search from.
    int estimatedIndex(base::Date date) const;

    base::Calendar calendar_;
    base::Date anchor_;
    base::DateComponents fields_; // the anchor's, in calendar_'s zone
    double fraction_; // the anchor's fraction of a second, kept by every occurrence
    Unit unit_;
    int amount_; // days or months per step; unused for HalfMonth
};
