#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"

#include "backup/RestoreFileData.h"

// Dates of the Drive backup. Backup file names are "TalliboBackup <date>.tbk", the date written
// "dd-MMM-yyyy HH:mm" in GMT, 24-hour, with English month abbreviations in every language, from
// the shifted current date (now plus the device zone's offset, so that GMT fields show the local
// wall clock). Names of earlier versions ("hh", 01 to 12 without a day period, months in the
// device's language) are still read, as the morning hour. Stateless; any thread.
class CloudBackupUtils {
public:
    // No successful backup was recorded yet ("kLastSuccessfulBackupDate").
    static bool isFirstTimeBackup();
    static std::string dateFormatter(base::Date date);
    // The date of a text in the backup form; nothing when it does not read.
    static std::optional<base::Date> getDateFromString(std::string_view text);
    static base::Date getCurrentDate();
    // The date in a backup file name; nothing for a name without two spaces or whose last part
    // has no ".".
    static std::optional<base::Date> getDateFromFile(std::string_view fileName);
    // The stem and the date text of a backup file name, split as getDateFromFile splits it.
    static std::optional<RestoreFileData> getFileDataFromFile(std::string_view fileName);
    // Days in the month of the shifted current date.
    static int getNumberOfDaysPerMonth();
    // The next backup's date, "dd-MMM-yyyy" in the device zone: the last successful backup plus a
    // week (backup day 1) or a month (2), "" for any other day; nothing before the first backup.
    static std::optional<std::string> getLastSuccessfulBackupDate(std::int64_t backupDay);
};
