#include "recurring/NotificationCalculator.h"

#include <cstdio>
#include <cstdlib>

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"

#include "store/ReminderOffsets.h"

namespace {

template <typename... Args> std::string format(const char* pattern, Args... args)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

std::string monthsText(long months)
{
    if (months == 1)
        return "  1 month before";
    return format(months < 10 ? "  %ld months before" : " %ld months before", months);
}

std::string daysText(long days)
{
    if (days == 1)
        return "  1 day before";
    if (days < 7)
        return format("  %ld days before", days);
    if (days < 14)
        return "  1 week before";
    return format(days < 70 ? "  %d weeks before" : " %d weeks before", static_cast<int>(days / 7));
}

std::string hoursText(long hours)
{
    if (hours == 1)
        return "  1 hour before";
    return format(hours < 10 ? "  %ld hours before" : " %ld hours before", hours);
}

std::string minutesText(long minutes)
{
    if (minutes == 1)
        return "  1 minute before";
    return format(minutes >= 10 ? " %ld minutes before" : "   %ld minutes before", minutes);
}

} // namespace

double NotificationCalculator::getDurationForNotification(std::string_view text)
{
    return ReminderOffsets::durationForNotification(text);
}

std::string NotificationCalculator::getNotificationStringForDuration(double seconds)
{
    // Whole calendar units between the alarm and the event; for an alarm before the event they
    // are positive.
    auto calendar = base::Calendar::current();
    auto now = base::Clock::now();
    auto then = now.dateByAddingTimeInterval(seconds);
    auto from = then < now ? then : now;
    auto to = then < now ? now : then;
    long months = 0;
    while (calendar.addingMonths(static_cast<int>(months + 1), from) <= to)
        ++months;
    auto afterMonths = calendar.addingMonths(static_cast<int>(months), from);
    long days = 0;
    while (calendar.addingDays(static_cast<int>(days + 1), afterMonths) <= to)
        ++days;
    auto rest = to.timeIntervalSinceDate(calendar.addingDays(static_cast<int>(days), afterMonths));
    long hours = static_cast<long>(rest / 3600);
    long minutes = static_cast<long>((rest - hours * 3600.0) / 60);
    if (months != 0)
        return monthsText(months);
    if (days != 0)
        return daysText(days);
    if (hours != 0)
        return hoursText(hours);
    return minutesText(minutes);
}
