#include <cstdlib>

#include "platform/base/testing/TestEnvironment.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/Screen.h"
#include "interface/AppThemeConfig.h"

namespace {

// Every test starts without a built theme or appearance defaults, on the default phone in the light
// system style, with instant animations and the real resources.
const bool kRegistered = base::testing::addPerTestSetUp([] {
    unsetenv("TALLIBO_RESOURCES");
    ui::EventDispatcher::cancelAllTouches();
    ui::Screen::main().reset();
    ui::Screen::main().setDevice(*ui::Screen::deviceNamed(ui::Screen::kDefaultDevice));
    ui::Animator::setInstant(true);
    ui::Appearance::reset();
    AppThemeConfig::instance().reset();
    ui::Screen::main().setUserInterfaceStyle(ui::UserInterfaceStyle::Light);
});

} // namespace
