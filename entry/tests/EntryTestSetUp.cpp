// Every test of entry's store side starts without what an earlier test left in the shared objects.
#include "platform/base/testing/TestEnvironment.h"

#include "recurring/tests/RecurringTestSupport.h"

namespace {

const bool kRegistered = base::testing::addPerTestSetUp(recurringtest::resetRecurringState);

} // namespace
