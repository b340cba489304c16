#include "platform/base/testing/TestEnvironment.h"

#include "history/tests/HistoryTestSupport.h"
#include "interface/Appirater.h"
#include "interface/tests/InterfaceTestReset.h"
#include "shell/TodayExpenseClient.h"

namespace {

// Every test starts as an interface test does (resetInterfaceState), and without what an earlier
// test left in the shared objects of the history, the recurring engine and the widget client. The
// rating prompt sees no network, so that no launch depends on the machine's.
const bool kRegistered = base::testing::addPerTestSetUp([] {
    historytest::resetHistoryState();
    interfacetest::resetInterfaceState();
    TodayExpenseClient::sharedInstance().resetForTesting();
    Appirater::setNetworkCheck([] { return false; });
});

} // namespace
