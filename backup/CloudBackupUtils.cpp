#include "backup/CloudBackupUtils.h"

#include <vector>

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"

#include "backup/CloudBackupSettingManager.h"

namespace {

// Written with a 24-hour clock and English month abbreviations whatever the device's language,
// so that every device reads every name back to the same time.
constexpr const char* kBackupDateFormat = "dd-MMM-yyyy HH:mm";
// Names written before: a 12-hour clock without a day period, in the device's language.
constexpr const char* kOlderBackupDateFormat = "dd-MMM-yyyy hh:mm";

base::DateFormatter backupDateForm()
{
    base::DateFormatter formatter(kBackupDateFormat);
    formatter.setLocale(base::Locale("en_US_POSIX"));
    formatter.setTimeZone(base::TimeZone::utc());
    return formatter;
}

base::DateFormatter olderBackupDateForm()
{
    base::DateFormatter formatter(kOlderBackupDateFormat);
    formatter.setTimeZone(base::TimeZone::utc());
    return formatter;
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

bool CloudBackupUtils::isFirstTimeBackup()
{
    return !CloudBackupSettingManager::getLastSuccessfulBackupDate();
}

std::string CloudBackupUtils::dateFormatter(base::Date date)
{
    return backupDateForm().stringFromDate(date);
}

std::optional<base::Date> CloudBackupUtils::getDateFromString(std::string_view text)
{
    if (auto date = backupDateForm().dateFromString(text))
        return date;
    return olderBackupDateForm().dateFromString(text);
}

base::Date CloudBackupUtils::getCurrentDate()
{
    auto now = base::Clock::now();
    return now.dateByAddingTimeInterval(base::TimeZone::device().secondsFromGMT(now));
}

std::optional<RestoreFileData> CloudBackupUtils::getFileDataFromFile(std::string_view fileName)
{
    auto parts = split(fileName, ' ');
    if (parts.size() < 3)
        return std::nullopt;
    auto pieces = split(parts[2], '.');
    if (pieces.size() < 2)
        return std::nullopt;
    return RestoreFileData { std::string(parts[0]), std::string(parts[1]) + " " + std::string(pieces[0]) };
}

std::optional<base::Date> CloudBackupUtils::getDateFromFile(std::string_view fileName)
{
    auto data = getFileDataFromFile(fileName);
    if (!data)
        return std::nullopt;
    return getDateFromString(data->dateTime_);
}

int CloudBackupUtils::getNumberOfDaysPerMonth()
{
    return base::Calendar::current().daysInMonth(getCurrentDate());
}

std::optional<std::string> CloudBackupUtils::getLastSuccessfulBackupDate(std::int64_t backupDay)
{
    auto last = CloudBackupSettingManager::getLastSuccessfulBackupDate();
    if (!last)
        return std::nullopt;
    auto calendar = base::Calendar::current();
    base::Date next;
    if (backupDay == CloudBackupSettingManager::kWeekly)
        next = calendar.adding(base::CalendarUnit::Week, 1, *last);
    else if (backupDay == CloudBackupSettingManager::kMonthly)
        next = calendar.addingMonths(1, *last);
    else
        return std::string();
    return base::DateFormatter("dd-MMM-yyyy").stringFromDate(next);
}
