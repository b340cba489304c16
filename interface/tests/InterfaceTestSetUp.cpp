#include "InterfaceTestReset.h"
#include "platform/base/testing/TestEnvironment.h"

namespace {

const bool kRegistered = base::testing::addPerTestSetUp(interfacetest::resetInterfaceState);

} // namespace
