#include "settings/screens/FirstTimeAppInstall.h"

#include <vector>

#include "platform/base/Clock.h"

#include "interface/AppSettingManager.h"
#include "settings/EmailSettingManager.h"
#include "settings/FacebookReminderRecord.h"
#include "settings/ReminderAlertSettings.h"
#include "store/VXDateTimeUtils.h"

namespace {

// The install date plus each step, the steps added up.
std::vector<base::Date> datesAfterInstall(std::initializer_list<int> steps)
{
    VXDateTimeUtils utils;
    auto date = AppSettingManager::appInstallDate().value_or(base::Clock::now());
    std::vector<base::Date> dates;
    for (int step : steps) {
        date = utils.addDays(step, date);
        dates.push_back(date);
    }
    return dates;
}

} // namespace

void FirstTimeAppInstall::setUsageDataArray()
{
    std::vector<UsageDataShowRecord> records;
    for (auto date : datesAfterInstall({ 14, 14, 14 }))
        records.push_back({ date, false });
    EmailSettingManager::setUsageDataFireArray(records);
}

void FirstTimeAppInstall::setFacebookAlertArray()
{
    std::vector<FacebookReminderRecord> records;
    for (auto date : datesAfterInstall({ 14, 14, 30 }))
        records.push_back({ date, false });
    ReminderAlertSettings::setFacebookReminderArray(records);
}
