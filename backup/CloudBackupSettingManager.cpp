#include "backup/CloudBackupSettingManager.h"

#include "platform/base/Defaults.h"

namespace {

void store(base::Value value, const char* key)
{
    auto& defaults = base::Defaults::standard();
    defaults.setObject(std::move(value), key);
    defaults.synchronize();
}

}  // namespace

void CloudBackupSettingManager::setFolderId(const std::string& folderId)
{
    store(base::Value(folderId), "gDriveFolderId");
}

std::optional<std::string> CloudBackupSettingManager::getFolderId()
{
    return base::Defaults::standard().stringForKey("gDriveFolderId");
}

void CloudBackupSettingManager::setLastSuccessfulBackup(const std::string& text)
{
    store(base::Value(text), "kLastSuccessfulBackupTime");
}

std::optional<std::string> CloudBackupSettingManager::getLastSuccessfulBackup()
{
    return base::Defaults::standard().stringForKey("kLastSuccessfulBackupTime");
}

void CloudBackupSettingManager::setLastSuccessfulBackupDate(base::Date date)
{
    store(base::Value(date), "kLastSuccessfulBackupDate");
}

std::optional<base::Date> CloudBackupSettingManager::getLastSuccessfulBackupDate()
{
    return base::Defaults::standard().dateForKey("kLastSuccessfulBackupDate");
}

void CloudBackupSettingManager::setBackupDay(std::int64_t backupDay)
{
    store(base::Value(backupDay), "kBackupDay");
}

std::int64_t CloudBackupSettingManager::backupDay()
{
    auto day = base::Defaults::standard().integerForKey("kBackupDay");
    return day == 0 ? kWeekly : day;
}
