#include <cstdlib>

#include "platform/base/testing/TestEnvironment.h"
#include "platform/ui/Screen.h"
#include "shell/AppThemeConfig.h"

namespace {

// Every test starts without a built theme, on the light system style and with the real resources.
const bool kRegistered = base::testing::addPerTestSetUp([] {
    unsetenv("TALLIBO_RESOURCES");
    AppThemeConfig::instance().reset();
    ui::Screen::main().setUserInterfaceStyle(ui::UserInterfaceStyle::Light);
});

} // namespace
