// Every recurring test starts without what an earlier test left in the shared objects.
#include "RecurringTestSupport.h"
#include "platform/base/testing/TestEnvironment.h"

namespace {

const bool kRegistered = base::testing::addPerTestSetUp(recurringtest::resetRecurringState);

} // namespace
