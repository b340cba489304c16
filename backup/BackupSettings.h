#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Date.h"

// The backup-reminder preference of the Alerts screen ("kCanShowBackupAlert", the text "true" or
// "false"), and a second set of backup keys ("vxBackupDay", "lastSuccessfulBackupTime",
// "lastSuccessfulBackupDate", "gDriveFolderId") kept for files written by earlier versions. All in
// the standard defaults; every setter writes the defaults file at once. Any thread.
class BackupSettings {
public:
    static void canShowBackupAlert(const std::string& value);
    // The stored text; "true", stored first, when there is none yet.
    static std::string canShowBackupAlert();

    static void setBackupDay(std::int64_t backupDay);
    static std::int64_t backupDay(); // 1 while none is stored or the stored value is 0
    static void setLastSuccessfulBackup(const std::string& text);
    static std::optional<std::string> getLastSuccessfulBackup();
    static void setLastSuccessfulBackupDate(base::Date date);
    static std::optional<base::Date> getLastSuccessfulBackupDate();
    static void setFolderId(const std::string& folderId);
    static std::optional<std::string> getFolderId();
};
