#include "accounts/screens/PickerTick.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

std::shared_ptr<ui::ImageView> makePickerTick(const ui::Color& tint, const std::string& accessibilityId)
{
    auto image = ui::Image::named("tick_icon.png");
    auto tick = std::make_shared<ui::ImageView>(
        image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr);
    tick->setFrame({ { 0, 0 }, { 14, 11 } });
    tick->setContentMode(ui::ContentMode::ScaleAspectFit);
    tick->setTintColor(tint);
    if (!accessibilityId.empty())
        tick->setAccessibilityIdentifier(accessibilityId);
    return tick;
}
