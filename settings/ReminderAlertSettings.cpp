#include "settings/ReminderAlertSettings.h"

#include "platform/base/Defaults.h"
#include "platform/base/Log.h"

void ReminderAlertSettings::setFacebookReminderArray(const std::vector<FacebookReminderRecord>& records)
{
    auto& defaults = base::Defaults::standard();
    defaults.setObject(base::Value(base::Archive::archivedData(records)), kFacebookReminderArray);
    if (!defaults.synchronize())
        base::log("The share prompt's schedule could not be saved");
}

std::optional<std::vector<FacebookReminderRecord>> ReminderAlertSettings::facebookReminderArray()
{
    auto data = base::Defaults::standard().dataForKey(kFacebookReminderArray);
    if (!data)
        return std::nullopt;
    base::Status status;
    auto records = base::Archive::unarchiveArray<FacebookReminderRecord>(*data, &status);
    if (!records)
        base::log("The share prompt's schedule could not be read: " + status.message());
    return records;
}

void ReminderAlertSettings::setFacebookAlertShowAgain(bool showAgain)
{
    auto& defaults = base::Defaults::standard();
    defaults.setBool(showAgain, kFacebookAlertShowAgain);
    if (!defaults.synchronize())
        base::log("The share prompt's setting could not be saved");
}

bool ReminderAlertSettings::facebookAlertShowAgain()
{
    return base::Defaults::standard().boolForKey(kFacebookAlertShowAgain);
}
