#include "interface/pickers/CommentsViewFactory.h"

#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"

#include "interface/AppCentral.h"
#include "interface/DeviceInfo.h"

namespace {

constexpr double kHeight = 180;
constexpr double kPadWidth = 510;

} // namespace

std::shared_ptr<ui::TextView> CommentsViewFactory::createTextView() const
{
    double content = AppCentral::instance().appScreenWidth();
    auto type = DeviceInfo::getDeviceType();
    ui::Rect frame { { 15, 10 }, { content - 30, kHeight } };
    if (type == "iPhone 6")
        frame.origin.y = 20;
    else if (type == "iPhone 6 Plus")
        frame.origin.y = 40;
    else if (type == "iPad")
        frame = { { (ui::Screen::main().bounds().size.width - kPadWidth) / 2, 40 }, { kPadWidth, kHeight } };
    return std::make_shared<ui::TextView>(frame);
}
