// Every test of the history screens formats in English (United States), starts from a fresh
// interface and toolkit, and without what an earlier test left in the history's shared objects.
#include "platform/base/Locale.h"
#include "platform/base/testing/TestEnvironment.h"

#include "history/tests/HistoryTestSupport.h"
#include "interface/tests/InterfaceTestReset.h"

namespace {

const bool kRegistered = base::testing::addPerTestSetUp([] {
    base::Locale::setCurrent(base::Locale("en_US"));
    interfacetest::resetInterfaceState();
    historytest::resetHistoryState();
});

} // namespace
