#pragma once

#include <string>

#include "platform/base/Date.h"

// The come-back reminders: four local notifications on the 4th, 8th, 12th and 16th day after the
// day of the launch, at 15:00, titled "View". Every launch replaces the four pending requests, so
// they reach only a user who has not opened the app for four days or more. Made per launch on
// the main thread; the requests live in the local notification center between runs.
class AppNotifier {
public:
    static constexpr int kReminderCount = 4;

    AppNotifier();

    // Replaces the pending reminders by four new ones counted from today.
    void setNotifiers();
    void setIntervalDays();
    // Removes the pending requests "AppNotifier1" to "AppNotifier4".
    void removeOldNotifiers();
    // Schedules one reminder at `date` under `identifier`, titled "View", not repeating.
    void addNotifier(base::Date date, const std::string& identifier);
    // Builds and adds one request. A repeating request is not offered by this platform's center,
    // so `repeat` must be false (as every caller passes).
    void scheduleLocalNotificationWithIdentifier(const std::string& identifier, base::Date date,
        const std::string& title, const std::string& message, bool repeat);
    // Removes the request with `identifier` when it is the first pending one.
    void removeNotificationWithidentifier(const std::string& identifier);

    // "AppNotifier<n>".
    static std::string identifier(int number);

private:
    std::string timeOfDay_; // "HH:mm"
    std::string message_;
    int remDays_;
};
