#include "backup/screens/SelectPeriodView.h"

#include "platform/base/DateFormatter.h"
#include "platform/base/Localization.h"
#include "platform/ui/Window.h"

#include "backup/screens/SelectDateRangeView.h"
#include "interface/AppSettingManager.h"

namespace {

const char* const kCustomRange = "Custom Range";

std::string rangeText(base::Date start, base::Date end)
{
    base::DateFormatter formatter;
    formatter.setDateStyle(base::DateStyle::Medium);
    formatter.setTimeStyle(base::DateStyle::None);
    return formatter.stringFromDate(start) + " - " + formatter.stringFromDate(end);
}

} // namespace

std::shared_ptr<SelectPeriodView> SelectPeriodView::create(const ui::Rect& frame, const ui::Rect& rectFrame)
{
    auto view = std::make_shared<SelectPeriodView>(frame, rectFrame);
    view->setColors();
    view->openInAnimation();
    return view;
}

SelectPeriodView::SelectPeriodView(const ui::Rect& frame, const ui::Rect& rectFrame)
    : ExportChooserView(frame, rectFrame, "SelectPeriodView", base::L("Select Period"))
    , periodList_ { "All", "This Week", "This Month",
        AppSettingManager::isFinacialYearAprilToMarch() ? "This Financial Year" : "This Year", kCustomRange }
{
}

void SelectPeriodView::setSelectedPeriod(const std::string& period, bool isCustomRange,
    std::optional<base::Date> startDate, std::optional<base::Date> endDate)
{
    if (isCustomRange && startDate && endDate) {
        isCustomRange_ = true;
        selectedPeriod_ = kCustomRange;
        selectedStartDate_ = startDate;
        selectedEndDate_ = endDate;
    } else {
        isCustomRange_ = false;
        selectedPeriod_ = "This Month";
        for (std::size_t index = 0; index < std::size_t(kCustomRangeRow); ++index)
            if (periodList_[index] == period)
                selectedPeriod_ = period;
    }
    reloadData();
}

int SelectPeriodView::rowCount() const
{
    return int(periodList_.size());
}

std::string SelectPeriodView::rowText(int row) const
{
    if (row == kCustomRangeRow && isCustomRange_ && selectedStartDate_ && selectedEndDate_)
        return rangeText(*selectedStartDate_, *selectedEndDate_);
    return base::L(periodList_[std::size_t(row)]);
}

bool SelectPeriodView::isRowChosen(int row) const
{
    if (row == kCustomRangeRow)
        return isCustomRange_;
    return !isCustomRange_ && selectedPeriod_ == periodList_[std::size_t(row)];
}

void SelectPeriodView::didTapRow(int row)
{
    if (row == kCustomRangeRow) {
        auto range = SelectDateRangeView::create(
            { { 0, 0 }, bgView_->bounds().size }, rectFrame_, selectedStartDate_, selectedEndDate_);
        range->setDelegate_(std::static_pointer_cast<SelectPeriodView>(sharedView()));
        ui::presentOverlay(*bgView_, range);
        return;
    }
    isCustomRange_ = false;
    selectedPeriod_ = periodList_[std::size_t(row)];
    reloadData();
    if (auto delegate = delegate_.lock())
        delegate->didSelectePeriodType(selectedPeriod_);
    closeSoon();
}

void SelectPeriodView::didSelectDateRangeFrom(base::Date startDate, base::Date endDate)
{
    selectedStartDate_ = startDate;
    selectedEndDate_ = endDate;
    isCustomRange_ = true;
    selectedPeriod_ = kCustomRange;
    reloadData();
}

void SelectPeriodView::didCancelDateRangeView()
{
    // A cancelled range picker changes nothing: the period chosen before it opened stays chosen,
    // a custom range with its dates.
    reloadData();
}

void SelectPeriodView::doneButtonTapped()
{
    if (isClosing())
        return;
    if (auto delegate = delegate_.lock()) {
        if (isCustomRange_ && selectedStartDate_ && selectedEndDate_)
            delegate->didSelectPeriodRangeWithStartDate(*selectedStartDate_, *selectedEndDate_);
        else
            delegate->didSelectePeriodType(selectedPeriod_);
    }
    closeInAnimation();
}
