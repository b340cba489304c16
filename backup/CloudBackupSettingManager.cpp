#include "backup/CloudBackupSettingManager.h"

#include "platform/base/Defaults.h"

#include "backup/detail/SavedSetting.h"

using backup::detail::saveSetting;

void CloudBackupSettingManager::setFolderId(const std::string& folderId)
{
    saveSetting(base::Value(folderId), "gDriveFolderId");
}

std::optional<std::string> CloudBackupSettingManager::getFolderId()
{
    return base::Defaults::standard().stringForKey("gDriveFolderId");
}

void CloudBackupSettingManager::setLastSuccessfulBackup(const std::string& text)
{
    saveSetting(base::Value(text), "kLastSuccessfulBackupTime");
}

std::optional<std::string> CloudBackupSettingManager::getLastSuccessfulBackup()
{
    return base::Defaults::standard().stringForKey("kLastSuccessfulBackupTime");
}

void CloudBackupSettingManager::setLastSuccessfulBackupDate(base::Date date)
{
    saveSetting(base::Value(date), "kLastSuccessfulBackupDate");
}

std::optional<base::Date> CloudBackupSettingManager::getLastSuccessfulBackupDate()
{
    return base::Defaults::standard().dateForKey("kLastSuccessfulBackupDate");
}

void CloudBackupSettingManager::setBackupDay(std::int64_t backupDay)
{
    saveSetting(base::Value(backupDay), "kBackupDay");
}

std::int64_t CloudBackupSettingManager::backupDay()
{
    auto day = base::Defaults::standard().integerForKey("kBackupDay");
    return day == 0 ? kWeekly : day;
}
