#include "entry/detail/DecimalPadKeys.h"

#include "entry/DecimalTypingRule.h"
#include "platform/ui/Image.h"

namespace decimalpad {

Key keyAt(int position)
{
    switch (position) {
    case 10:
        return { DecimalTypingRule::kPointTag, {} };
    case 11:
        return { 0, "0" };
    case 12:
        return { DecimalTypingRule::kBackspaceTag, {} };
    default:
        return { position, std::to_string(position) };
    }
}

std::shared_ptr<ui::Image> backspaceImage()
{
    auto image = ui::Image::named("backspace");
    return image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr;
}

} // namespace decimalpad
