#pragma once

#include <string>

// Told which reminder text the user chose: by the reminder popup on Done, by the pushed reminder
// screen when the user goes back (the delegate then pops that screen).
class NotificationViewDelegate {
public:
    virtual ~NotificationViewDelegate() = default;
    virtual void didSelectNotification(const std::string& notification) = 0;
};
