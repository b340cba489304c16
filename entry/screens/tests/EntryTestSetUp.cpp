#include "platform/base/Locale.h"
#include "platform/base/testing/TestEnvironment.h"

#include "interface/tests/InterfaceTestReset.h"

namespace {

// Every test starts as an interface test does, in the en_US locale unless it sets another.
const bool kRegistered = base::testing::addPerTestSetUp([] {
    interfacetest::resetInterfaceState();
    base::Locale::setCurrent(base::Locale("en_US"));
});

} // namespace
