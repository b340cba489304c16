#include "backup/BackupSettings.h"

#include "platform/base/Defaults.h"

namespace {

void store(base::Value value, const char* key)
{
    auto& defaults = base::Defaults::standard();
    defaults.setObject(std::move(value), key);
    defaults.synchronize();
}

}  // namespace

void BackupSettings::canShowBackupAlert(const std::string& value)
{
    store(base::Value(value), "kCanShowBackupAlert");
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
    store(base::Value(backupDay), "vxBackupDay");
}

std::int64_t BackupSettings::backupDay()
{
    auto day = base::Defaults::standard().integerForKey("vxBackupDay");
    return day == 0 ? 1 : day;
}

void BackupSettings::setLastSuccessfulBackup(const std::string& text)
{
    store(base::Value(text), "lastSuccessfulBackupTime");
}

std::optional<std::string> BackupSettings::getLastSuccessfulBackup()
{
    return base::Defaults::standard().stringForKey("lastSuccessfulBackupTime");
}

void BackupSettings::setLastSuccessfulBackupDate(base::Date date)
{
    store(base::Value(date), "lastSuccessfulBackupDate");
}

std::optional<base::Date> BackupSettings::getLastSuccessfulBackupDate()
{
    return base::Defaults::standard().dateForKey("lastSuccessfulBackupDate");
}

void BackupSettings::setFolderId(const std::string& folderId)
{
    store(base::Value(folderId), "gDriveFolderId");
}

std::optional<std::string> BackupSettings::getFolderId()
{
    return base::Defaults::standard().stringForKey("gDriveFolderId");
}
