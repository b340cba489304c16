#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.h"

namespace ui {
class Button;
}

// The Done and Close controls of the bottom bars that the add screen and the entry popups share:
// a rounded tile with a shadow, titled in the theme's text colour. Main thread.
namespace bottomcontrol {

// The height every bottom-bar control is laid out at; its corners are rounded by half of it.
inline constexpr double kHeight = 44;

// The colour of the bottom bar's controls: the theme's text background, 0.1 brighter under a dark
// theme.
ui::Color color();
// A bottom-bar control titled `title`, findable by `identifier`, themed.
std::shared_ptr<ui::Button> make(const std::string& title, const std::string& identifier);

} // namespace bottomcontrol
