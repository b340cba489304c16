#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Date.h"

namespace base {
class Timer;
}

namespace services {

// Shows the alarms of the calendar's events (IcsEventStore) that fall due while the app runs, as
// local notifications: the event's title, and its notes as the body. Alarms that fell due while
// the app was closed are left to the user's calendar program. Main thread.
class CalendarAlarmNotifier {
public:
    CalendarAlarmNotifier(); // alarms count from now on
    ~CalendarAlarmNotifier();

    // Presents every alarm that fell due since the last check (or construction), through
    // LocalNotificationCenter::present(). Returns the titles shown, in order of their alarms.
    std::vector<std::string> deliverDueAlarms();

    void start(double interval = 30);
    void stop();

private:
    base::Date lastCheck_;
    std::shared_ptr<base::Timer> timer_;
};

} // namespace services
