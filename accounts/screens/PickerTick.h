#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.h"

namespace ui {
class ImageView;
}

// The tick that marks the chosen row of the account and currency pickers: "tick_icon.png" as a
// template image at its natural 14 × 11 size, tinted with `tint` (the theme's accent, so that it
// shows on dark themes too) and findable by `accessibilityId`.
std::shared_ptr<ui::ImageView> makePickerTick(const ui::Color& tint, const std::string& accessibilityId = {});
