#pragma once

#include <cstdlib>

#include "platform/base/Paths.h"
#include "platform/services/MailComposer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Application.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"

#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"
#include "interface/DeviceInfo.h"
#include "interface/PurseAppShortcuts.h"
#include "store/tests/StoreTestSupport.h"

namespace interfacetest {

// Every test of the interface, and of the screens above it, starts without a built theme or
// appearance defaults, on the default phone in the light system style, with instant animations,
// the real resources and silent sound, no mail program, and without what an earlier test left in the shared
// objects of the interface, the toolkit and the store (resetStoreState).
inline void resetInterfaceState()
{
    base::Paths::setEnvironment("TALLIBO_RESOURCES", "");
    // Whichever object starts the sound first picks the output for the rest of the program.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    storetest::resetStoreState();
    ui::EventDispatcher::cancelAllTouches();
    ui::HeldInput::reset();
    ui::Keyboard::reset();
    ui::Application::sharedApplication().reset();
    ui::Screen::main().reset();
    ui::Screen::main().setDevice(*ui::Screen::deviceNamed(ui::Screen::kDefaultDevice));
    ui::Animator::setInstant(true);
    ui::Appearance::reset();
    AppThemeConfig::instance().reset();
    ui::Screen::main().setUserInterfaceStyle(ui::UserInterfaceStyle::Light);
    DeviceInfo::resetForTesting();
    AppCentral::instance().reset(); // after the screen: it reads the device class
    PurseAppShortcuts::instance().reset();
    // No test hands a message to the mail program of the machine it runs on.
    services::MailComposer::setMailProgram("/nonexistent/xdg-email");
}

} // namespace interfacetest
