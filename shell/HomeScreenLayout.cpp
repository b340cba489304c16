#include "shell/HomeScreenLayout.h"

#include "shell/LayoutCalculator.h"
#include "shell/LayoutFactory.h"

HomeScreenLayout::HomeScreenLayout()
    : layoutCalc_(LayoutFactory::createObject())
    , layoutData_(layoutCalc_->getLayoutData())
{
}
