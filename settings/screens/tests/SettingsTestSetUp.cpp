#include "platform/base/testing/TestEnvironment.h"
#include "platform/services/ServiceSettings.h"

#include "interface/ScreenDestinations.h"
#include "interface/tests/InterfaceTestReset.h"
#include "settings/screens/EmailSubscription.h"

namespace {

void resetSettingsState()
{
    interfacetest::resetInterfaceState();
    ScreenDestinations::reset();
    services::ServiceSettings::reset();
    EmailSubscription::setPopupPresenter({});
}

const bool kRegistered = base::testing::addPerTestSetUp(resetSettingsState);

} // namespace
