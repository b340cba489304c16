#pragma once

// The toolkit's colour is gfx::Color, named colours included: ui::Color::white(), ui::Color::clear(),
// ui::Color::lightGray(), ui::Color::systemOrange() ...; see platform/gfx/Color.h.

#include "platform/gfx/Color.h"

namespace ui {

using Color = gfx::Color;

} // namespace ui
