#pragma once

#include <optional>

#include "platform/base/Date.h"

namespace base {
struct Notification;
}

// The notice that the user saved a transaction at a time T. The entry forms post it as they store
// what the user composed; whatever follows the user's latest entry listens for it (History's
// period moves to the one holding T), so that the forms need not know who follows them. Posted
// on base::NotificationCenter::defaultCenter(), synchronously on the thread that saves; T travels
// in the user info under kDateKey. Any thread.
class TransactionSavedNotice {
public:
    static constexpr const char* kNotificationName = "TransactionSavedAtNotification";
    static constexpr const char* kDateKey = "date";

    static void post(base::Date savedAt);
    // The time a notice carries; nothing for another notification or one without a time.
    static std::optional<base::Date> dateOf(const base::Notification& notification);
};
