#include "interface/TextHeight.h"

#include <algorithm>

#include "platform/gfx/Text.h"

namespace {

constexpr double kUnbounded = 1e6;

} // namespace

double TextHeight::findHeightForText(std::optional<std::string_view> text, double width, const ui::Font& font)
{
    double height = font.pointSize() + 4;
    if (!text)
        return height;
    gfx::TextStyle style;
    style.font = font.description();
    style.wrapping = gfx::TextWrapping::Word;
    style.maximumLines = 0;
    const auto measured = gfx::measureText(*text, style, { width, kUnbounded });
    return std::max(height, measured.size.height + 1);
}
