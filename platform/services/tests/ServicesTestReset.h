#pragma once

#include "platform/services/EventStore.h"
#include "platform/services/LocalNotificationCenter.h"
#include "platform/services/ServiceSettings.h"

namespace servicestest {

// What a test may leave behind in the services' shared objects: the settings, the shared calendar
// (made again in the new home when next asked for) and the notification hooks. Every program that
// uses the services calls it before each test, so tests pass in any order.
inline void resetServicesState()
{
    services::ServiceSettings::reset();
    services::EventStore::setShared(nullptr);
    services::LocalNotificationCenter::setBannerHook({});
    services::LocalNotificationCenter::setDesktopNotifier({});
}

} // namespace servicestest
