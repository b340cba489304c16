#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Calendar.h"
#include "platform/base/Date.h"
#include "platform/services/EventStore.h"

// How a transaction repeats: not at all, or one of eight steps. Templates store it as its English
// text ("None", "Daily", "Weekly", "Bi-Weekly", "Fortnightly", "Monthly", "Bi-Monthly",
// "Quarterly", "Yearly"), which fromText() reads and text() writes; screens show base::L() of that
// text. Everything else about a repetition asks the value: whether it repeats, the date one or
// more steps on (base::Calendar does the arithmetic), whether a start falls off its cycle, and
// its calendar rule. A plain value; any thread.
//
//     auto type = RepeatType::fromText(row->text("recurringType")).value_or(RepeatType::None);
//     if (auto next = type.next(date)) ...
//     row->setValue("recurringType", type.text());
class RepeatType {
public:
    // In display order: every repeat-type list shows them so, "None" first.
    enum class Kind : std::uint8_t {
        None,
        Daily,
        Weekly,
        BiWeekly,
        Fortnightly,
        Monthly,
        BiMonthly,
        Quarterly,
        Yearly
    };

    static const RepeatType None;
    static const RepeatType Daily;
    static const RepeatType Weekly;
    static const RepeatType BiWeekly; // every 15 days
    static const RepeatType Fortnightly; // every 14 days
    static const RepeatType Monthly;
    static const RepeatType BiMonthly; // the 1st and the 15th of each month
    static const RepeatType Quarterly;
    static const RepeatType Yearly;

    constexpr RepeatType() = default;
    constexpr RepeatType(Kind kind)
        : kind_(kind)
    {
    }

    // The nine types in display order; the first, None, is a new entry's default.
    static const std::array<RepeatType, 9>& all();
    // Their texts in the same order, as the repeat lists offer them (each shown through base::L()).
    static std::vector<std::string> allTexts();

    // The type a stored text names: its English text, or its text in the user's language (a
    // template may have been stored so). Nothing for any other text.
    static std::optional<RepeatType> fromText(std::string_view text);
    // The same for the English text alone: the calendar rule of a stored template reads no other.
    static std::optional<RepeatType> fromEnglishText(std::string_view text);

    // The English text, as templates store it and screens pass it to base::L().
    std::string_view text() const;

    constexpr Kind kind() const { return kind_; }
    constexpr bool repeats() const { return kind_ != Kind::None; }

    // A step: a number of days, of months, or of half months (each occurrence then the start of a
    // half month at 00:00, see base::Calendar::startOfHalfMonth).
    enum class Unit { Day, Month, HalfMonth };
    struct Step {
        Unit unit;
        int count;
    };
    // The step of the type; nothing for None.
    std::optional<Step> step() const;

    // The date `steps` steps after `date` in `calendar` (the device's by default), counted from
    // `date` itself: days and months keep the wall-clock time, and a day the month reached lacks
    // becomes its last day for that step only (31 January: 28 February, then 31 March); half
    // months give the 1st or the 15th at 00:00. `date` itself for None and for 0 steps.
    // Requires: steps >= 0.
    base::Date advanced(base::Date date, int steps, const base::Calendar& calendar = base::Calendar::current()) const;
    // The date one step after `date`; nothing for None.
    std::optional<base::Date> next(base::Date date) const;

    // Does a repetition of this type started at `start` fall off its cycle, so that its start is
    // no occurrence and only the template is stored: a Bi-Monthly one started on a day other than
    // the 1st or the 15th.
    bool isOffCycle(base::Date start) const;

    // The calendar rule of the type's occurrences, ending at `until`; nothing for None.
    std::optional<services::RecurrenceRule> recurrenceRule(base::Date until) const;

    friend constexpr bool operator==(RepeatType, RepeatType) = default;

private:
    Kind kind_ = Kind::None;
};

inline constexpr RepeatType RepeatType::None { Kind::None };
inline constexpr RepeatType RepeatType::Daily { Kind::Daily };
inline constexpr RepeatType RepeatType::Weekly { Kind::Weekly };
inline constexpr RepeatType RepeatType::BiWeekly { Kind::BiWeekly };
inline constexpr RepeatType RepeatType::Fortnightly { Kind::Fortnightly };
inline constexpr RepeatType RepeatType::Monthly { Kind::Monthly };
inline constexpr RepeatType RepeatType::BiMonthly { Kind::BiMonthly };
inline constexpr RepeatType RepeatType::Quarterly { Kind::Quarterly };
inline constexpr RepeatType RepeatType::Yearly { Kind::Yearly };
