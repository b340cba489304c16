#include "recurring/RecurringSeries.h"

#include <algorithm>
#include <cmath>

namespace {

// Months since year 0, for the estimate of an index.
int monthNumber(const base::DateComponents& fields)
{
    return fields.year * 12 + (fields.month - 1);
}

} // namespace

std::optional<RecurringSeries> RecurringSeries::make(base::Date anchor, RepeatType type)
{
    auto step = type.step();
    if (!step)
        return std::nullopt;
    return RecurringSeries(anchor, type, *step);
}

RecurringSeries::RecurringSeries(base::Date anchor, RepeatType type, RepeatType::Step step)
    : anchor_(anchor)
    , type_(type)
    , step_(step)
{
}

base::Date RecurringSeries::occurrence(int index) const
{
    if (index <= 0)
        return anchor_;
    return type_.advanced(anchor_, index, calendar_);
}

int RecurringSeries::estimatedIndex(base::Date date) const
{
    switch (step_.unit) {
    case RepeatType::Unit::Day:
        return static_cast<int>(std::floor(date.timeIntervalSinceDate(anchor_) / (86400.0 * step_.count)));
    case RepeatType::Unit::Month:
        return (monthNumber(calendar_.components(date)) - monthNumber(calendar_.components(anchor_))) / step_.count;
    case RepeatType::Unit::HalfMonth:
        return 2 * (monthNumber(calendar_.components(date)) - monthNumber(calendar_.components(anchor_)));
    }
    return 0;
}

RecurringSeries::Occurrence RecurringSeries::firstAfter(base::Date date) const
{
    if (date < anchor_)
        return { 0, anchor_ };
    // Start near the answer, then walk to it: occurrences grow with their index.
    int index = std::max(estimatedIndex(date), 0);
    while (index > 0 && occurrence(index - 1) > date)
        --index;
    auto found = occurrence(index);
    while (!(found > date))
        found = occurrence(++index);
    return { index, found };
}
