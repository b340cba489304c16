#include "interface/tests/InterfaceTestReset.h"
#include "platform/base/testing/TestEnvironment.h"
#include "settings/SettingsDestinations.h"

namespace {

void resetSettingsState()
{
    interfacetest::resetInterfaceState();
    SettingsDestinations::reset();
}

const bool kRegistered = base::testing::addPerTestSetUp(resetSettingsState);

} // namespace
