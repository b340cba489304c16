#pragma once

#include <chrono>

#include <gtest/gtest.h>

#include "platform/base/QueuedFiles.h"
#include "platform/services/EventStore.h"
#include "platform/services/LocalNotificationCenter.h"
#include "platform/services/MailComposer.h"
#include "platform/services/ServiceSettings.h"

namespace servicestest {

// What a test may leave behind in the services' shared objects: the settings, the shared calendar
// (made again in the new home when next asked for), the notification hooks and the mail program. Every program that
// uses the services calls it before each test, so tests pass in any order.
inline void resetServicesState()
{
    services::ServiceSettings::reset();
    services::EventStore::setShared(nullptr);
    services::LocalNotificationCenter::setBannerHook({});
    services::LocalNotificationCenter::setDesktopNotifier({});
    // No test hands a message to the mail program of the machine it runs on.
    services::MailComposer::setMailProgram("/nonexistent/xdg-email");
}

// Waits until the files the services asked to write (on the writer's thread) are on disk, as a
// test does before it looks at a file or changes it as another program would.
inline void landWrites()
{
    EXPECT_TRUE(base::QueuedFiles::waitForWrites(std::chrono::seconds(60))) << "the writes never reached the disk";
}

} // namespace servicestest
