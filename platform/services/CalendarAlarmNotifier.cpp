#include "platform/services/CalendarAlarmNotifier.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/base/Timer.h"
#include "platform/services/IcsEventStore.h"
#include "platform/services/LocalNotificationCenter.h"

namespace services {

CalendarAlarmNotifier::CalendarAlarmNotifier()
    : lastCheck_(base::Clock::now())
{
}

CalendarAlarmNotifier::~CalendarAlarmNotifier()
{
    stop();
}

std::vector<std::string> CalendarAlarmNotifier::deliverDueAlarms()
{
    auto now = base::Clock::now();
    if (now <= lastCheck_)
        return {};
    struct Due {
        base::Date when;
        NotificationContent content;
    };
    std::vector<Due> due;
    for (const auto& event : IcsEventStore().events()) {
        if (!event.alarmOffset)
            continue;
        // An alarm rings at start + offset: take the starts whose alarm lies in (lastCheck_, now].
        // Starts are whole seconds, so shifting the half-open range by a millisecond turns it round.
        auto from = lastCheck_.dateByAddingTimeInterval(-*event.alarmOffset + 0.001);
        auto to = now.dateByAddingTimeInterval(-*event.alarmOffset + 0.001);
        for (auto start : occurrenceStarts(event, from, to))
            due.push_back(
                { start.dateByAddingTimeInterval(*event.alarmOffset), { event.title, event.notes, "default" } });
    }
    lastCheck_ = now;
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.when < b.when; });
    std::vector<std::string> titles;
    auto& center = LocalNotificationCenter::current();
    bool allowed = center.authorizationStatus() == NotificationAuthorization::Authorized;
    for (const auto& alarm : due) {
        if (allowed)
            center.present(alarm.content);
        titles.push_back(alarm.content.title);
    }
    return allowed ? titles : std::vector<std::string> {};
}

void CalendarAlarmNotifier::start(double interval)
{
    stop();
    timer_ = base::Timer::scheduled(interval, base::Timer::Repeats::Yes, [this] { deliverDueAlarms(); });
}

void CalendarAlarmNotifier::stop()
{
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

} // namespace services
