#include "reports/screens/TopMonthlyReportViewCtrl.h"

#include "platform/base/Clock.h"
#include "platform/base/Localization.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

#include "interface/AppFrame.h"
#include "interface/AppTheme.h"
#include "interface/ThemedTableViewCell.h"
#include "reports/ReportControl.h"
#include "reports/screens/ReportChrome.h"
#include "reports/screens/TopReportDetailedViewCtrl.h"
#include "reports/screens/detail/ReportScreenParts.h"
#include "store/VXDateTimeUtils.h"

namespace {

const char* const kMonthCellIdentifier = "Cell";

using reports::detail::theme;

} // namespace

void TopMonthlyReportViewCtrl::viewDidLoad()
{
    setTitle(category());
    addTable("monthlyReport.list");
    tableView()->setRowHeight(kRowHeight);
    std::weak_ptr<TopMonthlyReportViewCtrl> weak
        = std::static_pointer_cast<TopMonthlyReportViewCtrl>(sharedController());
    ReportChrome::setBackButton(*this, [weak] {
        if (auto screen = weak.lock())
            screen->backButtonTapped();
    });
}

void TopMonthlyReportViewCtrl::updateView()
{
    auto account = reports::detail::defaultAccount(rootViewCtrl());
    const auto date = selectedDate_.value_or(base::Clock::now());
    ReportControl reports;
    reportList_ = isIncome() ? reports.getIncomeReportsForCategory(category(), account, date, dayWeekMonthYearFlag_)
                             : reports.getExpenseReportsForCategory(category(), account, date, dayWeekMonthYearFlag_);
    if (tableView())
        tableView()->reloadData();
}

void TopMonthlyReportViewCtrl::backButtonTapped()
{
    if (auto* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

std::shared_ptr<ui::TableViewCell> TopMonthlyReportViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = ThemedTableViewCell::dequeue(tableView, kMonthCellIdentifier);
    if (reportList_.empty()) {
        cell->textLabel().setText(base::L("No Reports Available"));
        cell->detailTextLabel().setText("");
        cell->setAccessoryView(nullptr);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        return cell;
    }
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Default);
    if (!cell->accessoryView())
        cell->setAccessoryView(std::make_shared<ui::ImageView>(ui::Image::named("rightArrow")));
    const auto& record = reportList_[std::size_t(indexPath.row)];
    cell->textLabel().setText(record.month_);
    cell->detailTextLabel().setText(reports::detail::amountText(rootViewCtrl(), record.value_));
    return cell;
}

std::optional<std::string> TopMonthlyReportViewCtrl::titleForHeaderInSection(ui::TableView&, int)
{
    return VXDateTimeUtils()
        .getFinancialYearStartEndForDate(selectedDate_.value_or(base::Clock::now()), ValidateWithCurrentDate::Yes)
        .datestring;
}

void TopMonthlyReportViewCtrl::openRow(std::size_t row)
{
    auto list = std::make_shared<TopReportDetailedViewCtrl>();
    list->setCategory_(category());
    list->setIsIncome_(isIncome());
    list->setRootViewCtrl_(rootViewCtrl());
    list->setDayWeekMonthYearFlag_(dayWeekMonthYearFlag_);
    list->setSelectedDate_(reportList_[row].date_);
    if (auto* navigation = navigationController())
        navigation->pushViewController(list, true);
}
