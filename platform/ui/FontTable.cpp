#include "platform/ui/FontTable.h"

#include <algorithm>
#include <array>

namespace ui {
namespace {

    using gfx::FontWeight;

    // The design's fonts and the Lato face that stands in for each, weight for weight. fontconfig reports Lato's
    // faces as Hairline 100, Thin 200, Light 300, Regular 400, Medium 500, Semibold 600, Bold 700, Heavy 800 and
    // Black 900, so "Lato Thin" is weight UltraLight here. A character the face lacks is drawn from the fonts
    // fontconfig falls back to (Noto, DejaVu, and VL Gothic for the square yuan of the Chinese Yuan's symbol,
    // which scripts/install-deps puts in place).
    constexpr std::array kFonts = {
        FontTableEntry { "Avenir-Light", "Lato", FontWeight::Light },
        FontTableEntry { "Avenir-Book", "Lato", FontWeight::Regular },
        FontTableEntry { "Avenir-Roman", "Lato", FontWeight::Regular },
        FontTableEntry { "Avenir-Medium", "Lato", FontWeight::Medium },
        FontTableEntry { "Avenir-Heavy", "Lato", FontWeight::Heavy },
        FontTableEntry { "Avenir-Black", "Lato", FontWeight::Black },
        FontTableEntry { "HelveticaNeue-Thin", "Lato", FontWeight::UltraLight },
        FontTableEntry { "HelveticaNeue-Light", "Lato", FontWeight::Light },
        FontTableEntry { "HelveticaNeue", "Lato", FontWeight::Regular },
        FontTableEntry { "HelveticaNeue-Medium", "Lato", FontWeight::Medium },
        FontTableEntry { "HelveticaNeue-Bold", "Lato", FontWeight::Bold },
    };

} // namespace

std::span<const FontTableEntry> fontTable()
{
    return kFonts;
}

const FontTableEntry* findFontEntry(std::string_view name)
{
    auto it = std::find_if(kFonts.begin(), kFonts.end(), [&](const FontTableEntry& e) { return e.name == name; });
    return it == kFonts.end() ? nullptr : &*it;
}

} // namespace ui
