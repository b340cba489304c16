#include "backup/BackupSettings.h"

#include "platform/base/Defaults.h"

#include "backup/CloudBackupSettingManager.h"
#include "backup/detail/SavedSetting.h"

using backup::detail::saveSetting;

void BackupSettings::canShowBackupAlert(const std::string& value)
{
    saveSetting(base::Value(value), "kCanShowBackupAlert");
}

std::string BackupSettings::canShowBackupAlert()
{
    if (auto value = base::Defaults::standard().stringForKey("kCanShowBackupAlert"))
        return *value;
    canShowBackupAlert("true");
    return "true";
}

void BackupSettings::setBackupDay(std::int64_t backupDay)
{
    saveSetting(base::Value(backupDay), "vxBackupDay");
}

std::int64_t BackupSettings::backupDay()
{
    auto day = base::Defaults::standard().integerForKey("vxBackupDay");
    return day == 0 ? 1 : day;
}

void BackupSettings::setLastSuccessfulBackup(const std::string& text)
{
    saveSetting(base::Value(text), "lastSuccessfulBackupTime");
}

std::optional<std::string> BackupSettings::getLastSuccessfulBackup()
{
    return base::Defaults::standard().stringForKey("lastSuccessfulBackupTime");
}

void BackupSettings::setLastSuccessfulBackupDate(base::Date date)
{
    saveSetting(base::Value(date), "lastSuccessfulBackupDate");
}

std::optional<base::Date> BackupSettings::getLastSuccessfulBackupDate()
{
    return base::Defaults::standard().dateForKey("lastSuccessfulBackupDate");
}

// The folder id is the one the Drive backup keeps.
void BackupSettings::setFolderId(const std::string& folderId)
{
    CloudBackupSettingManager::setFolderId(folderId);
}

std::optional<std::string> BackupSettings::getFolderId()
{
    return CloudBackupSettingManager::getFolderId();
}
