// Every services test starts from the default settings, calendar and notification hooks.
#include "platform/base/testing/TestEnvironment.h"

#include "ServicesTestReset.h"

namespace {

const bool kRegistered = base::testing::addPerTestSetUp(servicestest::resetServicesState);

} // namespace
