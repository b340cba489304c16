#pragma once

#include <optional>
#include <vector>

#include "settings/UsageDataShowRecord.h"
#include "settings/VXUsageData.h"

// The newsletter offer's state in the standard defaults: whether the user subscribed
// ("kEmailIsRegistered"), postponed the offer ("kEmailIsRemindLater") or turned it off
// ("kEmailIsDontShowAgain"), the current usage window ("kUsageData") and the three reminder dates
// ("kUsageDataShowArray"). Every setter writes through at once. A stored record that cannot be
// read counts as absent. Any thread.
class EmailSettingManager {
public:
    static constexpr const char* kEmailIsRegistered = "kEmailIsRegistered";
    static constexpr const char* kEmailIsRemindLater = "kEmailIsRemindLater";
    static constexpr const char* kEmailIsDontShowAgain = "kEmailIsDontShowAgain";
    static constexpr const char* kUsageData = "kUsageData";
    static constexpr const char* kUsageDataShowArray = "kUsageDataShowArray";

    static bool isRegistered();
    static void isRegistered(bool registered);
    static bool isRemindLater();
    static void isRemindLater(bool remindLater);
    static bool isDontShowAgain();
    static void isDontShowAgain(bool dontShowAgain);

    // Does nothing when given nothing.
    static void setUsageData(const std::optional<VXUsageData>& usageData);
    static std::optional<VXUsageData> getUsageData();
    // A new window from now: seven days long, counting this launch.
    static void initUsageData();

    static void setUsageDataFireArray(const std::vector<UsageDataShowRecord>& records);
    static std::optional<std::vector<UsageDataShowRecord>> getUsageDataFireArray();
};
