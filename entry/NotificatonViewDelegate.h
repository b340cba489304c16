#pragma once

#include <string>

// Told by the reminder screen of the chosen reminder text when the user goes back.
class NotificatonViewDelegate {
public:
    virtual ~NotificatonViewDelegate() = default;
    // The delegate pops the screen.
    virtual void notificationDidSelected(const std::string& notification) = 0;
};
