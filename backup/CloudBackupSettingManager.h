#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Date.h"

// What the Drive backup remembers between launches, in the standard defaults: the backup
// folder's Drive id ("gDriveFolderId"), the last successful backup as the text of its file name
// ("kLastSuccessfulBackupTime") and as a date ("kLastSuccessfulBackupDate"), and the schedule
// ("kBackupDay": 1 weekly, 2 monthly, 3 no automatic backup). Every setter writes the defaults
// file at once. Any thread.
class CloudBackupSettingManager {
public:
    static constexpr std::int64_t kWeekly = 1;
    static constexpr std::int64_t kMonthly = 2;
    static constexpr std::int64_t kNoAutomaticBackup = 3;

    static void setFolderId(const std::string& folderId);
    static std::optional<std::string> getFolderId();
    static void setLastSuccessfulBackup(const std::string& text);
    static std::optional<std::string> getLastSuccessfulBackup();
    static void setLastSuccessfulBackupDate(base::Date date);
    static std::optional<base::Date> getLastSuccessfulBackupDate();
    static void setBackupDay(std::int64_t backupDay);
    // The stored schedule; weekly (1) while none is stored or the stored value is 0.
    static std::int64_t backupDay();
};
