#include "entry/screens/EntryInterfaceClasses.h"

#include "platform/ui/InterfaceFile.h"

#include "entry/screens/VXCalcButtonView.h"
#include "entry/screens/VXDeciBoardView.h"

void registerEntryInterfaceClasses()
{
    static const bool registered = [] {
        ui::InterfaceFile::registerClass(
            "VXCalcButtonView", [](const ui::Rect& frame) { return std::make_shared<VXCalcButtonView>(frame); });
        ui::InterfaceFile::registerClass(
            "VXDeciBoardView", [](const ui::Rect& frame) { return std::make_shared<VXDeciBoardView>(frame); });
        return true;
    }();
    (void)registered;
}
