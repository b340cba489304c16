#include "accounts/screens/NewAccountViewCreator.h"

#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"

#include "interface/AppCentral.h"
#include "interface/DeviceInfo.h"

std::shared_ptr<ui::ImageView> NewAccountViewCreator::createBgViewForNewAccountView() const
{
    const double y = DeviceInfo::getDeviceType() == "iPad" ? 50 : 5;
    auto view = std::make_shared<ui::ImageView>();
    view->setFrame({ { 0, y }, { double(AppCentral::instance().appScreenWidth()), 120 } });
    return view;
}

std::shared_ptr<ui::TextField> NewAccountViewCreator::createAccountTextFieldForNewAccountView() const
{
    const double y = DeviceInfo::getDeviceType() == "iPad" ? 50 : 5;
    // The width sum is single precision, as the layout was first drawn.
    const double width = double(AppCentral::instance().appScreenWidth() - 30.0f);
    return std::make_shared<ui::TextField>(ui::Rect { { 15, y }, { width, 120 } });
}

std::shared_ptr<ui::View> NewAccountViewCreator::createInitialBalanceLinkNewAccountView() const
{
    const auto device = DeviceInfo::getDeviceType();
    double y = 150;
    if (device == "iPhone 6")
        y = 180;
    else if (device == "iPhone 6 Plus" || device == "iPad")
        y = 200;
    return std::make_shared<ui::View>(ui::Rect { { 0, y }, { double(AppCentral::instance().appScreenWidth()), 50 } });
}
