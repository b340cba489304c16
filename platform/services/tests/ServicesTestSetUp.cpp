// Every services test starts from the default settings, calendar and notification hooks.
#include "ServicesTestReset.h"
#include "platform/base/testing/TestEnvironment.h"

namespace {

const bool kRegistered = base::testing::addPerTestSetUp(servicestest::resetServicesState);

} // namespace
