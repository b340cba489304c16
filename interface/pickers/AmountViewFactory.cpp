#include "interface/pickers/AmountViewFactory.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "interface/pickers/detail/FactoryFrames.h"

using factoryframes::isPad;

std::shared_ptr<ui::ImageView> AmountViewFactory::createAmountImageView() const
{
    if (isPad())
        return std::make_shared<ui::ImageView>(
            ui::Rect { { (factoryframes::screenWidth() - 384) * 0.5, 40 }, { 384, 160 } });
    return std::make_shared<ui::ImageView>(ui::Rect { { 15, 40 }, { factoryframes::contentWidth() - 30.0, 120 } });
}

std::shared_ptr<ui::Label> AmountViewFactory::createAmountLabel(float width) const
{
    return std::make_shared<ui::Label>(ui::Rect { { 10, 0 }, { width - 20.0, isPad() ? 160.0 : 120.0 } });
}
