// Every store test formats dates in English (United States), whatever the machine's locale, and
// starts without what an earlier test left in the shared objects.
#include "platform/base/Locale.h"
#include "platform/base/testing/TestEnvironment.h"

#include "StoreTestSupport.h"

namespace {

const bool kRegistered = base::testing::addPerTestSetUp([] {
    base::Locale::setCurrent(base::Locale("en_US"));
    storetest::resetStoreState();
});

} // namespace
