// Every test starts as an interface test does, and without what an earlier test left in the
// shared objects of the history queries.
#include "platform/base/testing/TestEnvironment.h"

#include "history/tests/HistoryTestSupport.h"
#include "interface/tests/InterfaceTestReset.h"

namespace {

const bool kRegistered = base::testing::addPerTestSetUp([] {
    historytest::resetHistoryState();
    interfacetest::resetInterfaceState();
});

} // namespace
