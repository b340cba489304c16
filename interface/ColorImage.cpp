#include "interface/ColorImage.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

std::shared_ptr<ui::Image> setBackgroundImageByColor(ui::Color color, const ui::Rect& frame)
{
    const ui::Size size = frame.size;
    if (!(size.width > 0) || !(size.height > 0))
        return nullptr;
    auto bitmap = std::make_shared<gfx::Bitmap>(gfx::Bitmap::withPointSize(size, ui::Screen::main().scale()));
    {
        gfx::Context context(*bitmap);
        context.fillRect({ { 0, 0 }, size }, color);
    }
    return ui::Image::fromBitmap(std::move(bitmap));
}

std::shared_ptr<ui::Image> imageWithColor(ui::Color color)
{
    return setBackgroundImageByColor(color, { { 0, 0 }, { 1, 1 } });
}
