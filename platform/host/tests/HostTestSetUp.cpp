// Every host test starts from an empty screen pretending to be the default phone, with instant
// animations and no keyboard.
#include "platform/base/testing/TestEnvironment.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Screen.h"

namespace {

const bool kRegistered = base::testing::addPerTestSetUp([] {
    ui::EventDispatcher::cancelAllTouches();
    ui::Screen::main().reset();
    ui::Screen::main().setDevice(*ui::Screen::deviceNamed(ui::Screen::kDefaultDevice));
    ui::Animator::setInstant(true);
    ui::Appearance::reset();
    ui::Keyboard::reset();
    ui::KeyboardFocus::setRingColor(std::nullopt);
});

} // namespace
