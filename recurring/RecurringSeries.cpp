#include "recurring/RecurringSeries.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Localization.h"

namespace {

struct Step {
    std::string_view type;
    RecurringSeries::Unit unit;
    int amount;
};

// In the order in which the types are tried: the first that matches decides.
constexpr Step kSteps[] = {
    { "Daily", RecurringSeries::Unit::Day, 1 },
    { "Weekly", RecurringSeries::Unit::Day, 7 },
    { "Bi-Weekly", RecurringSeries::Unit::Day, 15 },
    { "Fortnightly", RecurringSeries::Unit::Day, 14 },
    { "Monthly", RecurringSeries::Unit::Month, 1 },
    { "Quarterly", RecurringSeries::Unit::Month, 3 },
    { "Bi-Monthly", RecurringSeries::Unit::HalfMonth, 0 },
    { "Yearly", RecurringSeries::Unit::Month, 12 },
};

const Step* stepFor(std::string_view recurringType)
{
    for (const auto& step : kSteps) {
        if (recurringType == step.type)
            return &step;
    }
    // A text stored in the user's language is still recognised.
    for (const auto& step : kSteps) {
        if (recurringType == base::L(step.type))
            return &step;
    }
    return nullptr;
}

// Months since year 0, so that month arithmetic is plain integer arithmetic.
int monthNumber(int year, int month)
{
    return year * 12 + (month - 1);
}

int daysInMonth(int monthNumber)
{
    int year = monthNumber / 12;
    int month = monthNumber % 12 + 1;
    static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Half months since year 0: the 1st to the 14th of a month is its first half.
int halfMonthNumber(const base::DateComponents& fields)
{
    return monthNumber(fields.year, fields.month) * 2 + (fields.day >= 15 ? 1 : 0);
}

} // namespace

std::optional<RecurringSeries> RecurringSeries::make(base::Date anchor, std::string_view recurringType)
{
    const auto* step = stepFor(recurringType);
    if (!step)
        return std::nullopt;
    return RecurringSeries(anchor, step->unit, step->amount);
}

RecurringSeries::RecurringSeries(base::Date anchor, Unit unit, int amount)
    : anchor_(anchor)
    , fields_(calendar_.components(anchor))
    , unit_(unit)
    , amount_(amount)
{
    double seconds = anchor.timeIntervalSince1970();
    fraction_ = seconds - std::floor(seconds);
}

base::Date RecurringSeries::occurrence(int index) const
{
    if (index <= 0)
        return anchor_;
    auto fields = fields_;
    switch (unit_) {
    case Unit::Day:
        fields.day += index * amount_;
        break;
    case Unit::Month: {
        int month = monthNumber(fields.year, fields.month) + index * amount_;
        fields.year = month / 12;
        fields.month = month % 12 + 1;
        fields.day = std::min(fields.day, daysInMonth(month));
        break;
    }
    case Unit::HalfMonth: {
        int half = halfMonthNumber(fields_) + index;
        fields = base::DateComponents { half / 24, half / 2 % 12 + 1, half % 2 == 0 ? 1 : 15, 0, 0, 0, 0 };
        return calendar_.date(fields);
    }
    }
    return calendar_.date(fields).dateByAddingTimeInterval(fraction_);
}

int RecurringSeries::estimatedIndex(base::Date date) const
{
    auto fields = calendar_.components(date);
    switch (unit_) {
    case Unit::Day:
        return static_cast<int>(std::floor(date.timeIntervalSinceDate(anchor_) / (86400.0 * amount_)));
    case Unit::Month:
        return (monthNumber(fields.year, fields.month) - monthNumber(fields_.year, fields_.month)) / amount_;
    case Unit::HalfMonth:
        return halfMonthNumber(fields) - halfMonthNumber(fields_);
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
