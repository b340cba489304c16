#include "history/screens/HomeScreenLayout.h"

#include "history/screens/LayoutCalculator.h"
#include "history/screens/LayoutFactory.h"

HomeScreenLayout::HomeScreenLayout()
    : layoutCalc_(LayoutFactory::createObject())
    , layoutData_(layoutCalc_->getLayoutData())
{
}
