// Every recurring test starts without what an earlier test left in the shared objects.
#include "platform/base/testing/TestEnvironment.h"

#include "RecurringTestSupport.h"

namespace {

const bool kRegistered = base::testing::addPerTestSetUp(recurringtest::resetRecurringState);

} // namespace
