#include "settings/EmailSettingManager.h"

#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/Log.h"

#include "store/VXDateTimeUtils.h"

namespace {

void setFlag(bool value, const char* key)
{
    auto& defaults = base::Defaults::standard();
    defaults.setBool(value, key);
    if (!defaults.synchronize())
        base::log(std::string("The newsletter setting ") + key + " could not be saved");
}

void setData(base::Value::Data data, const char* key)
{
    auto& defaults = base::Defaults::standard();
    defaults.setObject(base::Value(std::move(data)), key);
    if (!defaults.synchronize())
        base::log(std::string("The newsletter setting ") + key + " could not be saved");
}

} // namespace

bool EmailSettingManager::isRegistered()
{
    return base::Defaults::standard().boolForKey(kEmailIsRegistered);
}

void EmailSettingManager::isRegistered(bool registered)
{
    setFlag(registered, kEmailIsRegistered);
}

bool EmailSettingManager::isRemindLater()
{
    return base::Defaults::standard().boolForKey(kEmailIsRemindLater);
}

void EmailSettingManager::isRemindLater(bool remindLater)
{
    setFlag(remindLater, kEmailIsRemindLater);
}

bool EmailSettingManager::isDontShowAgain()
{
    return base::Defaults::standard().boolForKey(kEmailIsDontShowAgain);
}

void EmailSettingManager::isDontShowAgain(bool dontShowAgain)
{
    setFlag(dontShowAgain, kEmailIsDontShowAgain);
}

void EmailSettingManager::setUsageData(const std::optional<VXUsageData>& usageData)
{
    if (usageData)
        setData(base::Archive::archivedData(*usageData), kUsageData);
}

std::optional<VXUsageData> EmailSettingManager::getUsageData()
{
    auto data = base::Defaults::standard().dataForKey(kUsageData);
    if (!data)
        return std::nullopt;
    base::Status status;
    auto record = base::Archive::unarchive<VXUsageData>(*data, &status);
    if (!record)
        base::log("The newsletter usage window could not be read: " + status.message());
    return record;
}

void EmailSettingManager::initUsageData()
{
    auto now = base::Clock::now();
    setUsageData(VXUsageData { now, VXDateTimeUtils().addDays(7, now), 1 });
}

void EmailSettingManager::setUsageDataFireArray(const std::vector<UsageDataShowRecord>& records)
{
    setData(base::Archive::archivedData(records), kUsageDataShowArray);
}

std::optional<std::vector<UsageDataShowRecord>> EmailSettingManager::getUsageDataFireArray()
{
    auto data = base::Defaults::standard().dataForKey(kUsageDataShowArray);
    if (!data)
        return std::nullopt;
    base::Status status;
    auto records = base::Archive::unarchiveArray<UsageDataShowRecord>(*data, &status);
    if (!records)
        base::log("The newsletter reminder dates could not be read: " + status.message());
    return records;
}
