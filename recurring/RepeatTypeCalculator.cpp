#include "recurring/RepeatTypeCalculator.h"

#include "platform/base/Localization.h"
#include "store/VXDateTimeUtils.h"

namespace {

enum class Unit { Day, Month, HalfMonth };

struct Step {
    std::string_view type;
    Unit unit;
    int amount;
};

// In the order in which the types are tried: the first that matches decides.
constexpr Step kSteps[] = {
    { "Daily", Unit::Day, 1 },
    { "Weekly", Unit::Day, 7 },
    { "Bi-Weekly", Unit::Day, 15 },
    { "Fortnightly", Unit::Day, 14 },
    { "Monthly", Unit::Month, 1 },
    { "Quarterly", Unit::Month, 3 },
    { "Bi-Monthly", Unit::HalfMonth, 0 },
    { "Yearly", Unit::Month, 12 },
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

} // namespace

base::Date RepeatTypeCalculator::getNextPossibleReccuringDateFor(base::Date date, std::string_view recurringType)
{
    return getLastRecurringDate(date, recurringType).value_or(date);
}

std::optional<base::Date> RepeatTypeCalculator::getLastRecurringDate(base::Date date, std::string_view recurringType)
{
    const auto* step = stepFor(recurringType);
    if (!step)
        return std::nullopt;
    VXDateTimeUtils utils;
    switch (step->unit) {
    case Unit::Day:
        return utils.addDays(step->amount, date);
    case Unit::Month:
        return utils.addMonths(step->amount, date);
    case Unit::HalfMonth:
        return utils.getBiMonthlyDateForDate(date);
    }
    return std::nullopt;
}
