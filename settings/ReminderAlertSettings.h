#pragma once

#include <optional>
#include <vector>

#include "settings/FacebookReminderRecord.h"

// The share prompt's state in the standard defaults: its schedule ("kfacebookReminderArray") and
// whether it may show at all ("kFacebookAlertShowAgain", off unless set). Setters write through.
class ReminderAlertSettings {
public:
    static constexpr const char* kFacebookReminderArray = "kfacebookReminderArray";
    static constexpr const char* kFacebookAlertShowAgain = "kFacebookAlertShowAgain";

    static void setFacebookReminderArray(const std::vector<FacebookReminderRecord>& records);
    // Nothing when absent or unreadable.
    static std::optional<std::vector<FacebookReminderRecord>> facebookReminderArray();
    static void setFacebookAlertShowAgain(bool showAgain);
    static bool facebookAlertShowAgain();
};
