#pragma once

#include <string>

// Told by the reminder popup which reminder text the user chose on Done.
class NotificationViewDelegate {
public:
    virtual ~NotificationViewDelegate() = default;
    virtual void didSelectNotification(const std::string& notification) = 0;
};
