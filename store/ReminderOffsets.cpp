#include "store/ReminderOffsets.h"

namespace {

struct Offset {
    std::string_view text;
    double seconds;
};

constexpr Offset kOffsets[] = {
    { "5 minutes before", -300 },
    { "10 minutes before", -600 },
    { "15 minutes before", -900 },
    { "30 minutes before", -1800 },
    { "1 hour before", -3600 },
    { "2 hours before", -7200 },
    { "4 hours before", -14400 },
    { "1 day before", -86400 },
    { "2 days before", -172800 },
    { "1 week before", -604800 },
};

} // namespace

bool ReminderOffsets::namesEvent(std::string_view notification)
{
    return !notification.empty() && notification != kNoReminder;
}

std::vector<std::string> ReminderOffsets::choices()
{
    std::vector<std::string> texts { std::string(kNoReminder) };
    for (const auto& offset : kOffsets)
        texts.emplace_back(offset.text);
    return texts;
}

double ReminderOffsets::durationForNotification(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\n\r\v\f";
    auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return 0;
    auto trimmed = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
    for (const auto& offset : kOffsets) {
        if (trimmed == offset.text)
            return offset.seconds;
    }
    return 0;
}

std::optional<std::string_view> ReminderOffsets::notificationForDuration(double seconds)
{
    for (const auto& offset : kOffsets) {
        if (offset.seconds == seconds)
            return offset.text;
    }
    return std::nullopt;
}
