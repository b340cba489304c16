#include "settings/AppNotifier.h"

#include <exception>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/services/LocalNotificationCenter.h"

#include "store/VXDateTimeUtils.h"

AppNotifier::AppNotifier()
    : timeOfDay_("15:00")
    , message_(base::L("Hi, It has been a week, since you tracked your expenses! Stay on track with Tallibo."))
    , remDays_(4)
{
}

namespace {

services::NotificationRequest requestFor(
    const std::string& identifier, base::Date date, const std::string& title, const std::string& message)
{
    services::NotificationRequest request;
    request.identifier = identifier;
    request.content = { title, message, "default" };
    request.fireDate = date;
    return request;
}

} // namespace

std::string AppNotifier::identifier(int number)
{
    return "AppNotifier" + std::to_string(number);
}

void AppNotifier::setNotifiers()
{
    setIntervalDays();
}

void AppNotifier::setIntervalDays()
{
    try {
        // The four replace the pending ones of their names in one change of the center's file,
        // which a launch on the same day as the last one leaves as it was.
        std::vector<services::NotificationRequest> requests;
        VXDateTimeUtils utils;
        auto date = utils.addTime(timeOfDay_, base::Clock::now());
        for (int i = 1; i <= kReminderCount; ++i) {
            date = utils.addDays(remDays_, date);
            requests.push_back(requestFor(identifier(i), date, base::L("View"), message_));
        }
        if (auto status = services::LocalNotificationCenter::current().add(requests); !status.isOk())
            base::log("AppNotifier: the reminders could not be scheduled: " + status.message());
    } catch (const std::exception& exception) {
        base::log(std::string("Exception :: AppNotifier : setIntervalDays - ") + exception.what());
    }
}

void AppNotifier::removeOldNotifiers()
{
    std::vector<std::string> identifiers;
    for (int i = 1; i <= kReminderCount; ++i)
        identifiers.push_back(identifier(i));
    services::LocalNotificationCenter::current().removePendingNotificationRequests(identifiers);
}

void AppNotifier::addNotifier(base::Date date, const std::string& identifier)
{
    scheduleLocalNotificationWithIdentifier(identifier, date, base::L("View"), message_, false);
}

void AppNotifier::scheduleLocalNotificationWithIdentifier(
    const std::string& identifier, base::Date date, const std::string& title, const std::string& message, bool repeat)
{
    if (repeat)
        base::log("AppNotifier: a repeating reminder is not offered; \"" + identifier + "\" fires once");
    auto request = requestFor(identifier, date, title, message);
    // Errors of the notification center are not the user's concern; the launch goes on.
    if (auto status = services::LocalNotificationCenter::current().add(request); !status.isOk())
        base::log("AppNotifier: \"" + identifier + "\" could not be scheduled: " + status.message());
}

void AppNotifier::removeNotificationWithidentifier(const std::string& identifier)
{
    auto& center = services::LocalNotificationCenter::current();
    auto pending = center.pendingNotificationRequests();
    if (!pending.empty() && pending.front().identifier == identifier)
        center.removePendingNotificationRequests({ identifier });
}
