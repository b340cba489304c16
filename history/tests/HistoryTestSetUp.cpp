// Every history test formats dates and amounts in English (United States), whatever the
// machine's locale, and starts without what an earlier test left in the shared objects.
#include "platform/base/Locale.h"
#include "platform/base/testing/TestEnvironment.h"

#include "HistoryTestSupport.h"

namespace {

const bool kRegistered = base::testing::addPerTestSetUp([] {
    base::Locale::setCurrent(base::Locale("en_US"));
    historytest::resetHistoryState();
});

} // namespace
