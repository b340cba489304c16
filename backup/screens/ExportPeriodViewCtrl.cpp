#include "backup/screens/ExportPeriodViewCtrl.h"

#include <array>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Window.h"

#include "backup/screens/SelectDateRangeView.h"
#include "backup/screens/detail/ScreenParts.h"

namespace {

const std::array<const char*, 5> kRowText { "All", "This Week", "This Month", "This Year", "Custom Range" };
constexpr int kCustomRow = 4;

using backup::screens::detail::mediumDate;

} // namespace

ExportPeriodViewCtrl::ExportPeriodViewCtrl(ui::TableViewStyle style)
    : ExportListScreen(base::L("Select Period"), style)
{
}

void ExportPeriodViewCtrl::setCustomRange(base::Date startDate, base::Date endDate)
{
    selectedStartDate_ = startDate;
    selectedEndDate_ = endDate;
    isCustomSelected_ = true;
}

std::string ExportPeriodViewCtrl::rowText(int row) const
{
    if (row == kCustomRow && isCustomSelected_ && selectedStartDate_ && selectedEndDate_)
        return mediumDate(*selectedStartDate_) + " - " + mediumDate(*selectedEndDate_);
    return base::L(kRowText.at(std::size_t(row)));
}

bool ExportPeriodViewCtrl::isRowTicked(int row) const
{
    if (row == kCustomRow)
        return isCustomSelected_;
    return !isCustomSelected_ && selectedPeriod_ == kRowText.at(std::size_t(row));
}

void ExportPeriodViewCtrl::didTapRow(int row)
{
    if (row != kCustomRow) {
        selectedPeriod_ = kRowText.at(std::size_t(row));
        isCustomSelected_ = false;
        reloadData();
        return;
    }
    auto* window = view()->window();
    if (!window)
        return;
    auto chooser = SelectDateRangeView::create(window->bounds(),
        tableView_->convertRect(tableView_->rectForRowAtIndexPath(ui::IndexPath::forRow(row, 0)), window),
        selectedStartDate_, selectedEndDate_);
    chooser->setDelegate_(
        std::weak_ptr<SelectDateRangeDelegate>(std::static_pointer_cast<ExportPeriodViewCtrl>(sharedController())));
    window->presentOverlay(chooser);
}

void ExportPeriodViewCtrl::didSelectDateRangeFrom(base::Date startDate, base::Date endDate)
{
    setCustomRange(startDate, endDate);
    reloadData();
}

void ExportPeriodViewCtrl::didCancelDateRangeView()
{
    // The range becomes the choice only once its dates are chosen; a cancel leaves the earlier one.
    base::trace("Cancel date range view");
}

void ExportPeriodViewCtrl::viewWillDisappear(bool)
{
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    if (isCustomSelected_ && selectedStartDate_ && selectedEndDate_)
        delegate->selectedPeriodRangeWithStartDate(*selectedStartDate_, *selectedEndDate_);
    else
        delegate->selectedPeriodType(selectedPeriod_);
}
