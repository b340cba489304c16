#include "shell/LayoutFactory.h"

#include "platform/ui/Screen.h"
#include "shell/iPadLayoutCalculator.h"
#include "shell/iPhoneLayoutCalculator.h"

std::shared_ptr<LayoutCalculator> LayoutFactory::createObject()
{
    if (ui::Screen::main().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad)
        return std::make_shared<iPadLayoutCalculator>();
    return std::make_shared<iPhoneLayoutCalculator>();
}
