#include "history/screens/LayoutFactory.h"

#include "platform/ui/Screen.h"

#include "history/screens/iPadLayoutCalculator.h"
#include "history/screens/iPhoneLayoutCalculator.h"

std::shared_ptr<LayoutCalculator> LayoutFactory::createObject()
{
    if (ui::Screen::main().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad)
        return std::make_shared<iPadLayoutCalculator>();
    return std::make_shared<iPhoneLayoutCalculator>();
}
