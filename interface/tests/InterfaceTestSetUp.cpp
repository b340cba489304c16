#include "platform/base/testing/TestEnvironment.h"

#include "InterfaceTestReset.h"

namespace {

const bool kRegistered = base::testing::addPerTestSetUp(interfacetest::resetInterfaceState);

} // namespace
