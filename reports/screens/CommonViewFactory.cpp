#include "reports/screens/CommonViewFactory.h"

#include "platform/base/Localization.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"

#include "reports/screens/detail/ReportScreenParts.h"

namespace {

using reports::detail::isPad;

} // namespace

std::shared_ptr<ui::SegmentedControl> CommonViewFactory::createSegmentedControl(double width) const
{
    auto control
        = ui::SegmentedControl::withTitles({ base::L("Day"), base::L("Week"), base::L("Month"), base::L("Year") });
    if (isPad())
        control->setFrame({ { 10, 10 }, { width - 20, 44 } });
    else
        control->setFrame({ { 5, 5 }, { width - 10, 30 } });
    return control;
}

std::shared_ptr<ui::TableView> CommonViewFactory::createTableView(double width, float height) const
{
    return std::make_shared<ui::TableView>(
        ui::Rect { { 0, isPad() ? 140.0 : 100.0 }, { width, double(height) } }, ui::TableViewStyle::InsetGrouped);
}

std::shared_ptr<ui::Label> CommonViewFactory::createDateLabel(double width) const
{
    return std::make_shared<ui::Label>(ui::Rect { { 0, isPad() ? 58.0 : 38.0 }, { width, 32 } });
}
