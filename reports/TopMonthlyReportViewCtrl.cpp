#include "reports/TopMonthlyReportViewCtrl.h"

#include <cmath>

#include "interface/AppFrame.h"
#include "interface/AppTheme.h"
#include "interface/AppThemeConfig.h"
#include "platform/base/Clock.h"
#include "platform/base/Localization.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "reports/ReportChrome.h"
#include "reports/ReportControl.h"
#include "reports/ReportLayout.h"
#include "reports/TopReportDetailedViewCtrl.h"
#include "store/VXDateTimeUtils.h"

namespace {

constexpr double kRowHeight = 50;
constexpr double kNavigationBarHeight = 44;
const char* const kCellIdentifier = "Cell";

std::shared_ptr<AppTheme> theme()
{
    return AppThemeConfig::instance().getTheme();
}

} // namespace

void TopMonthlyReportViewCtrl::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    const auto current = theme();
    setTitle(category_);
    view()->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    const double width = reportContentWidth(*view());
    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect { { 0, 0 }, { width, std::trunc(view()->bounds().size.height - kNavigationBarHeight) } },
        ui::TableViewStyle::InsetGrouped);
    tableView_->setBackgroundView(nullptr);
    tableView_->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    tableView_->setSeparatorColor(current->bg_color_set_.non_text_bg_color_);
    tableView_->setRowHeight(kRowHeight);
    auto self = std::static_pointer_cast<TopMonthlyReportViewCtrl>(sharedController());
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setTag(kTableTag);
    tableView_->setAccessibilityIdentifier("monthlyReport.list");
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    view()->addSubview(tableView_);
    std::weak_ptr<TopMonthlyReportViewCtrl> weak = self;
    ReportChrome::setBackButton(*this, [weak] {
        if (auto screen = weak.lock())
            screen->backButtonTapped();
    });
}

void TopMonthlyReportViewCtrl::viewWillAppear(bool animated)
{
    updateView();
    ui::ViewController::viewWillAppear(animated);
}

void TopMonthlyReportViewCtrl::updateView()
{
    auto root = rootViewCtrl_.lock();
    auto account = root ? root->defaultAccount() : nullptr;
    const auto date = selectedDate_.value_or(base::Clock::now());
    ReportControl reports;
    reportList_ = isIncome_ ? reports.getIncomeReportsForCategory(category_, account, date, dayWeekMonthYearFlag_)
                            : reports.getExpenseReportsForCategory(category_, account, date, dayWeekMonthYearFlag_);
    if (tableView_)
        tableView_->reloadData();
}

void TopMonthlyReportViewCtrl::backButtonTapped()
{
    if (auto* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

int TopMonthlyReportViewCtrl::numberOfRowsInSection(ui::TableView&, int)
{
    return reportList_.empty() ? 1 : int(reportList_.size());
}

std::shared_ptr<ui::TableViewCell> TopMonthlyReportViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    const auto current = theme();
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, kCellIdentifier);
        cell->textLabel().setTextColor(current->fg_color_set_.text_font_color_);
        cell->textLabel().setFont(ui::Font::named("Avenir-Medium", 16));
        cell->detailTextLabel().setTextColor(current->fg_color_set_.detail_text_font_color_);
        cell->detailTextLabel().setFont(ui::Font::named("Avenir-Book", 16));
    }
    cell->setBackgroundColor(current->bg_color_set_.text_bg_color_);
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
    auto root = rootViewCtrl_.lock();
    auto formatter = root ? root->amountFormatter() : nullptr;
    cell->detailTextLabel().setText(formatter ? formatter->stringFromNumber(record.value_) : record.value_.toString());
    return cell;
}

std::optional<std::string> TopMonthlyReportViewCtrl::titleForHeaderInSection(ui::TableView&, int)
{
    return VXDateTimeUtils()
        .getFinancialYearStartEndForDate(selectedDate_.value_or(base::Clock::now()), ValidateWithCurrentDate::Yes)
        .datestring;
}

std::optional<double> TopMonthlyReportViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

void TopMonthlyReportViewCtrl::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (reportList_.empty() || indexPath.row >= int(reportList_.size()))
        return;
    auto list = std::make_shared<TopReportDetailedViewCtrl>();
    list->category_ = category_;
    list->isIncome_ = isIncome_;
    list->setRootViewCtrl_(rootViewCtrl_);
    list->dayWeekMonthYearFlag_ = dayWeekMonthYearFlag_;
    list->selectedDate_ = reportList_[std::size_t(indexPath.row)].date_;
    if (auto* navigation = navigationController())
        navigation->pushViewController(list, true);
}
