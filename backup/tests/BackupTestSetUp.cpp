// Every test of this folder starts without what an earlier test left in the store's shared objects.
#include "platform/base/testing/TestEnvironment.h"

#include "store/tests/StoreTestSupport.h"

namespace {

const bool kRegistered = base::testing::addPerTestSetUp(storetest::resetStoreState);

} // namespace
