#include "store/RepeatType.h"

#include "platform/base/Localization.h"

namespace {

using Kind = RepeatType::Kind;
using Unit = RepeatType::Unit;
using services::RecurrenceFrequency;

// Everything that tells the types apart, in display order (the order of Kind).
struct Entry {
    Kind kind;
    std::string_view text; // as stored
    Unit unit;
    int count; // days or months per step; 1 for half months
    RecurrenceFrequency frequency; // the calendar rule's
    int interval;
};

constexpr Entry kEntries[] = {
    { Kind::None, "None", Unit::Day, 0, RecurrenceFrequency::Daily, 0 },
    { Kind::Daily, "Daily", Unit::Day, 1, RecurrenceFrequency::Daily, 1 },
    { Kind::Weekly, "Weekly", Unit::Day, 7, RecurrenceFrequency::Weekly, 1 },
    { Kind::BiWeekly, "Bi-Weekly", Unit::Day, 15, RecurrenceFrequency::Daily, 15 },
    { Kind::Fortnightly, "Fortnightly", Unit::Day, 14, RecurrenceFrequency::Daily, 14 },
    { Kind::Monthly, "Monthly", Unit::Month, 1, RecurrenceFrequency::Monthly, 1 },
    { Kind::BiMonthly, "Bi-Monthly", Unit::HalfMonth, 1, RecurrenceFrequency::Monthly, 1 },
    { Kind::Quarterly, "Quarterly", Unit::Month, 3, RecurrenceFrequency::Monthly, 3 },
    { Kind::Yearly, "Yearly", Unit::Month, 12, RecurrenceFrequency::Yearly, 1 },
};

const Entry& entryOf(Kind kind)
{
    return kEntries[static_cast<std::size_t>(kind)];
}

} // namespace

const std::array<RepeatType, 9>& RepeatType::all()
{
    static constexpr std::array<RepeatType, 9> kAll { None, Daily, Weekly, BiWeekly, Fortnightly, Monthly, BiMonthly,
        Quarterly, Yearly };
    return kAll;
}

std::vector<std::string> RepeatType::allTexts()
{
    std::vector<std::string> texts;
    for (const auto& entry : kEntries)
        texts.emplace_back(entry.text);
    return texts;
}

std::optional<RepeatType> RepeatType::fromEnglishText(std::string_view text)
{
    for (const auto& entry : kEntries) {
        if (text == entry.text)
            return RepeatType(entry.kind);
    }
    return std::nullopt;
}

std::optional<RepeatType> RepeatType::fromText(std::string_view text)
{
    if (auto english = fromEnglishText(text))
        return english;
    // A text stored in the user's language is still recognised.
    for (const auto& entry : kEntries) {
        if (text == base::L(entry.text))
            return RepeatType(entry.kind);
    }
    return std::nullopt;
}

std::string_view RepeatType::text() const
{
    return entryOf(kind_).text;
}

std::optional<RepeatType::Step> RepeatType::step() const
{
    if (!repeats())
        return std::nullopt;
    const auto& entry = entryOf(kind_);
    return Step { entry.unit, entry.count };
}

base::Date RepeatType::advanced(base::Date date, int steps, const base::Calendar& calendar) const
{
    auto each = step();
    if (!each || steps <= 0)
        return date;
    switch (each->unit) {
    case Unit::Day:
        return calendar.addingDays(steps * each->count, date);
    case Unit::Month:
        return calendar.addingMonths(steps * each->count, date);
    case Unit::HalfMonth:
        return calendar.startOfHalfMonth(steps, date);
    }
    return date;
}

std::optional<base::Date> RepeatType::next(base::Date date) const
{
    if (!repeats())
        return std::nullopt;
    return advanced(date, 1);
}

bool RepeatType::isOffCycle(base::Date start) const
{
    if (kind_ != Kind::BiMonthly)
        return false;
    int day = base::Calendar::current().day(start);
    return day != 1 && day != 15;
}

std::optional<services::RecurrenceRule> RepeatType::recurrenceRule(base::Date until) const
{
    if (!repeats())
        return std::nullopt;
    const auto& entry = entryOf(kind_);
    services::RecurrenceRule rule;
    rule.frequency = entry.frequency;
    rule.interval = entry.interval;
    if (entry.unit == Unit::HalfMonth)
        rule.daysOfMonth = { 1, 15 };
    rule.until = until;
    return rule;
}
