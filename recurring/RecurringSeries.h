#pragma once

#include <optional>

#include "platform/base/Calendar.h"
#include "platform/base/Date.h"

#include "store/RepeatType.h"

// The occurrences of a repeating series. Occurrence 0 is the anchor (the series' start); each
// later one is counted from the anchor by the repeat type (RepeatType::advanced), never from the
// occurrence before it:
// - days, weeks and months are added to the anchor's local date and wall-clock time, so a day the
//   target month lacks becomes that month's last day for that month only (31 January gives
//   28 February, then 31 March), and a time the clock skips (02:30 on a spring-forward day) moves
//   forward by the gap on that day only;
// - "Bi-Monthly" occurrences are the 1sts and 15ths at 00:00 that follow the anchor.
// A value, in the device time zone of the moment it was made; any thread.
class RecurringSeries {
public:
    // Nothing for RepeatType::None.
    static std::optional<RecurringSeries> make(base::Date anchor, RepeatType type);

    base::Date anchor() const { return anchor_; }

    // Occurrence `index`, counted from the anchor (index 0). Requires: index >= 0.
    base::Date occurrence(int index) const;

    struct Occurrence {
        int index;
        base::Date date;
    };
    // The earliest occurrence strictly after `date` (the anchor itself when `date` lies before it).
    Occurrence firstAfter(base::Date date) const;

private:
    RecurringSeries(base::Date anchor, RepeatType type, RepeatType::Step step);

    // The index whose occurrence lies near `date`, to start the exact search from.
    int estimatedIndex(base::Date date) const;

    base::Calendar calendar_;
    base::Date anchor_;
    RepeatType type_;
    RepeatType::Step step_;
};
