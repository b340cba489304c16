#include "store/TransactionSavedNotice.h"

#include <string_view>

#include "platform/base/NotificationCenter.h"

void TransactionSavedNotice::post(base::Date savedAt)
{
    base::Value::Dictionary details;
    details[kDateKey] = base::Value(savedAt);
    base::NotificationCenter::defaultCenter().post(kNotificationName, {}, std::move(details));
}

std::optional<base::Date> TransactionSavedNotice::dateOf(const base::Notification& notification)
{
    if (notification.name != kNotificationName)
        return std::nullopt;
    auto found = notification.userInfo.find(kDateKey);
    if (found == notification.userInfo.end())
        return std::nullopt;
    return found->second.toDate();
}
