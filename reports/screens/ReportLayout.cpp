#include "reports/screens/ReportLayout.h"

#include "interface/AppCentral.h"

double reportContentWidth(const ui::View& view)
{
    const double width = AppCentral::instance().appScreenWidth();
    return width > 0 ? width : view.bounds().size.width;
}
