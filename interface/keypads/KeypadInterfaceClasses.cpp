#include "interface/keypads/KeypadInterfaceClasses.h"

#include "platform/ui/InterfaceFile.h"

#include "interface/keypads/VXCalcButtonView.h"
#include "interface/keypads/VXDeciBoardView.h"

void registerKeypadInterfaceClasses()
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
