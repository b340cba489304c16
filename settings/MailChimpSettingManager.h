#pragma once

#include <optional>

#include "platform/base/Date.h"

#include "settings/MailChimpData.h"

// The newsletter subscriber in the standard defaults ("kMailChimpUserData") and the date the
// last-seen refresh counts from ("kLastSeenDate"). Setters write through at once. Any thread.
class MailChimpSettingManager {
public:
    static constexpr const char* kMailChimpUserData = "kMailChimpUserData";
    static constexpr const char* kLastSeenDate = "kLastSeenDate";

    static void setMailChimpData(const MailChimpData& data);
    // Nothing when absent or unreadable.
    static std::optional<MailChimpData> getMailChimpData();
    static void setLastSeenDate(base::Date date);
    // When absent, stores now first and answers that.
    static base::Date lastSeenDate();
};
