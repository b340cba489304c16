#include "interface/AppDefs.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Image.h"

std::shared_ptr<ui::Image> AppDefs::imageWithColor(ui::Color color)
{
    auto bitmap = std::make_shared<gfx::Bitmap>(gfx::Bitmap::withPointSize({ 1, 1 }, 1));
    {
        gfx::Context context(*bitmap);
        context.fillRect({ { 0, 0 }, { 1, 1 } }, color);
    }
    return ui::Image::fromBitmap(std::move(bitmap));
}
