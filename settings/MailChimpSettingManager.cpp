#include "settings/MailChimpSettingManager.h"

#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/Log.h"

void MailChimpSettingManager::setMailChimpData(const MailChimpData& data)
{
    auto& defaults = base::Defaults::standard();
    defaults.setObject(base::Value(base::Archive::archivedData(data)), kMailChimpUserData);
    if (!defaults.synchronize())
        base::log("The newsletter subscriber could not be saved");
}

std::optional<MailChimpData> MailChimpSettingManager::getMailChimpData()
{
    auto data = base::Defaults::standard().dataForKey(kMailChimpUserData);
    if (!data)
        return std::nullopt;
    base::Status status;
    auto record = base::Archive::unarchive<MailChimpData>(*data, &status);
    if (!record)
        base::log("The newsletter subscriber could not be read: " + status.message());
    return record;
}

void MailChimpSettingManager::setLastSeenDate(base::Date date)
{
    auto& defaults = base::Defaults::standard();
    defaults.setObject(base::Value(date), kLastSeenDate);
    if (!defaults.synchronize())
        base::log("The newsletter's last-seen date could not be saved");
}

base::Date MailChimpSettingManager::lastSeenDate()
{
    if (auto stored = base::Defaults::standard().dateForKey(kLastSeenDate))
        return *stored;
    auto now = base::Clock::now();
    setLastSeenDate(now);
    return now;
}
