#pragma once

#include <span>
#include <string_view>

#include "platform/gfx/FontDescription.h"

namespace ui {

// One font name of the designs and the installed face that draws it.
struct FontTableEntry {
    std::string_view name; // as the designs write it, e.g. "Avenir-Medium"
    std::string_view family; // fontconfig family, e.g. "Lato"
    gfx::FontWeight weight;
    bool italic = false;
};

// Every named font the app uses. The system font is not listed; see ui::Font::systemFontOfSize.
std::span<const FontTableEntry> fontTable();
// The entry for `name`, or nullptr. Names compare exactly.
const FontTableEntry* findFontEntry(std::string_view name);

// The family that draws the system font.
inline constexpr std::string_view kSystemFontFamily = "Noto Sans";

} // namespace ui
