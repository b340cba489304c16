#include "reports/screens/TopCategoryReportViewCtrl.h"

#include <cmath>

#include "platform/base/Clock.h"
#include "platform/base/Localization.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SegmentedControl.h"

#include "interface/AppFrame.h"
#include "interface/AppTheme.h"
#include "interface/NavBarTitleLabel.h"
#include "interface/ThemedTableViewCell.h"
#include "reports/ReportPeriod.h"
#include "reports/screens/CommonViewFactory.h"
#include "reports/screens/ReportChrome.h"
#include "reports/screens/ReportDescriptionView.h"
#include "reports/screens/ReportLayout.h"
#include "reports/screens/TopMonthlyReportViewCtrl.h"
#include "reports/screens/TopReportDetailedViewCtrl.h"
#include "reports/screens/detail/ReportScreenParts.h"
#include "store/HistoryControl.h"
#include "store/VXDateTimeUtils.h"

namespace {

constexpr double kRowHeight = 50;
constexpr double kTableBottomGap = 20;
const char* const kCategoryCellIdentifier = "Cell";

// The years this report steps through.
constexpr ReportPeriodKind kTopCategoryYearKind = ReportPeriodKind::FinancialYear;

using reports::detail::amountText;
using reports::detail::dateOfSegment;
using reports::detail::periodKind;
using reports::detail::theme;

} // namespace

TopCategoryReportViewCtrl::TopCategoryReportViewCtrl()
{
    const auto now = base::Clock::now();
    selectedDate_ = selectedWeekDate_ = selectedMonthDate_ = selectedYearDate_ = now;
}

std::shared_ptr<AccountRecord> TopCategoryReportViewCtrl::account() const
{
    return reports::detail::defaultAccount(rootViewCtrl_);
}

void TopCategoryReportViewCtrl::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    const auto current = theme();
    view()->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    std::weak_ptr<TopCategoryReportViewCtrl> weak
        = std::static_pointer_cast<TopCategoryReportViewCtrl>(sharedController());
    const double width = reportContentWidth(*view());
    // Out of view, viewWillAppear reads the ranking anyway.
    storeRefresher_ = ScreenRefresher(sharedController(), [weak] {
        if (auto screen = weak.lock())
            screen->updateView();
    });

    auto shown = account();
    viewTitle_ = ReportChrome::makeTitleLabel(shown ? shown->text("name") : "", [weak] {
        if (auto screen = weak.lock())
            screen->accountSelectionViewButtonTapped();
    });
    navigationItem().setTitleView(viewTitle_);

    auto caption = ReportChrome::addPeriodCaption(*view(), width, 17, "topReport.date", weak);
    dateLabel_ = caption.date;
    dateLabel_->setTag(kDateLabelTag);
    prevBtn_ = caption.previous;
    nextBtn_ = caption.next;
    refreshNextArrow();
    auto headingLabel = caption.heading;
    headingLabel->setText(base::L(heading()));

    navigationItem().setRightBarButtonItem(ReportChrome::makeDotsButton({ 80, 44 }, [weak] {
        if (auto screen = weak.lock())
            screen->accountSelectionViewButtonTapped();
    }));

    CommonViewFactory factory;
    segmentControl_ = factory.createSegmentedControl(width);
    segmentControl_->setSelectedSegmentIndex(currentSelectedTimeLine_);
    segmentControl_->setSelectedSegmentTintColor(current->bg_color_set_.text_bg_color_);
    segmentControl_->setAccessibilityIdentifier("topReport.period");
    segmentControl_->addAction(
        [weak](ui::Control& sender) {
            if (auto screen = weak.lock())
                screen->timeLineSegmentAction(static_cast<ui::SegmentedControl&>(sender).selectedSegmentIndex());
        },
        ui::ControlEvents::ValueChanged);
    view()->addSubview(segmentControl_);

    const auto headingFrame = headingLabel->frame();
    const double height = std::max(0.0,
        std::trunc(view()->bounds().size.height - headingFrame.minY() - headingFrame.size.height
            - ui::NavigationBar::kContentHeight - kTableBottomGap));
    tableView_ = factory.createTableView(width, float(height));
    tableView_->setBackgroundView(nullptr);
    tableView_->setSeparatorColor(current->bg_color_set_.non_text_bg_color_);
    tableView_->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    auto self = std::static_pointer_cast<TopCategoryReportViewCtrl>(sharedController());
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setTag(kTableTag);
    tableView_->setAccessibilityIdentifier("topReport.list");
    tableView_->setTableFooterView(std::make_shared<ui::View>());
    tableView_->setTableHeaderView(std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { width, 15 } }));
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleHeight);
    view()->addSubview(tableView_);

    ReportChrome::setBackButton(*this, [weak] {
        if (auto screen = weak.lock())
            screen->backButtonTapped();
    });
}

void TopCategoryReportViewCtrl::viewWillAppear(bool animated)
{
    updateView();
    ui::ViewController::viewWillAppear(animated);
}

base::Date& TopCategoryReportViewCtrl::dateOfKind(int kind)
{
    return dateOfSegment(kind, selectedDate_, selectedWeekDate_, selectedMonthDate_, selectedYearDate_);
}

void TopCategoryReportViewCtrl::updateView()
{
    auto shown = account();
    const auto date = dateOfKind(currentSelectedTimeLine_);
    topCategoryArray_ = topCategories(shown, date, currentSelectedTimeLine_);
    VXDateTimeUtils utils;
    const auto capped = ValidateWithCurrentDate::Yes;
    std::string caption;
    switch (currentSelectedTimeLine_) {
    case 0:
        caption = HistoryControl().getHistoryForDay(date, shown).datestring.value_or("");
        break;
    case 1:
        caption = utils.getWeekStartDateAndEndDateForDate(date, capped).datestring;
        break;
    case 2:
        caption = utils.getMonthStartEndForDate(date, capped).datestring;
        break;
    default:
        caption = utils.getFinancialYearStartEndForDate(date, capped).datestring;
        break;
    }
    if (dateLabel_)
        dateLabel_->setText(caption);
    if (tableView_)
        tableView_->reloadData();
}

void TopCategoryReportViewCtrl::didAccountSelected(const std::shared_ptr<AccountRecord>&)
{
    auto shown = account();
    if (viewTitle_)
        viewTitle_->setText(shown ? shown->text("name") : "");
    updateView();
}

void TopCategoryReportViewCtrl::refreshNextArrow()
{
    if (nextBtn_)
        nextBtn_->setEnabled(ReportPeriod::canStepForward(
            periodKind(currentSelectedTimeLine_, kTopCategoryYearKind), dateOfKind(currentSelectedTimeLine_)));
}

void TopCategoryReportViewCtrl::prevButtonTapped()
{
    auto& date = dateOfKind(currentSelectedTimeLine_);
    date = ReportPeriod::step(periodKind(currentSelectedTimeLine_, kTopCategoryYearKind), date, -1);
    refreshNextArrow();
    updateView();
}

void TopCategoryReportViewCtrl::nextButtonTapped()
{
    const auto kind = periodKind(currentSelectedTimeLine_, kTopCategoryYearKind);
    auto& date = dateOfKind(currentSelectedTimeLine_);
    if (!ReportPeriod::canStepForward(kind, date))
        return;
    date = ReportPeriod::step(kind, date, 1);
    refreshNextArrow();
    updateView();
}

void TopCategoryReportViewCtrl::timeLineSegmentAction(int segment)
{
    if (segment < 0 || segment > 3)
        return;
    auto& date = dateOfKind(segment);
    date = ReportPeriod::capAtToday(date);
    currentSelectedTimeLine_ = segment;
    if (segmentControl_)
        segmentControl_->setSelectedSegmentIndex(segment);
    refreshNextArrow();
    updateView();
}

void TopCategoryReportViewCtrl::accountSelectionViewButtonTapped()
{
    auto self = std::static_pointer_cast<TopCategoryReportViewCtrl>(sharedController());
    ReportChrome::openAccountSwitcher(
        *view(), rootViewCtrl_, std::static_pointer_cast<AccountSelectionViewDelegate>(self));
}

void TopCategoryReportViewCtrl::backButtonTapped()
{
    if (auto* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

int TopCategoryReportViewCtrl::numberOfRowsInSection(ui::TableView&, int)
{
    return topCategoryArray_.empty() ? 1 : int(topCategoryArray_.size());
}

std::shared_ptr<ui::TableViewCell> TopCategoryReportViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    const auto current = theme();
    auto cell = ThemedTableViewCell::dequeue(
        tableView, kCategoryCellIdentifier, ui::TableViewCellStyle::Value1, [&](ui::TableViewCell& made) {
            made.setAccessoryView(std::make_shared<ui::ImageView>(ui::Image::named("rightArrow")));
            auto message
                = std::make_shared<ui::Label>(ui::Rect { { 0, 0 }, { tableView.bounds().size.width, kRowHeight } });
            message->setTag(kMessageTag);
            message->setTextColor(current->fg_color_set_.text_font_color_);
            message->setTextAlignment(gfx::TextAlignment::Center);
            made.contentView().addSubview(message);
        });
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    auto* message = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kMessageTag));
    if (message)
        message->setText("");
    if (topCategoryArray_.empty()) {
        if (message)
            message->setText(base::L("No Reports Available"));
        cell->textLabel().setText("");
        cell->detailTextLabel().setText("");
        cell->setAccessoryView(nullptr);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setAccessibilityLabel(base::L("No Reports Available")); // the row says only this
        return cell;
    }
    cell->setAccessibilityLabel(""); // a category's row is called by its texts
    if (!cell->accessoryView())
        cell->setAccessoryView(std::make_shared<ui::ImageView>(ui::Image::named("rightArrow")));
    const auto& record = topCategoryArray_[std::size_t(indexPath.row)];
    cell->textLabel().setText(record.category_);
    cell->detailTextLabel().setText(amountText(rootViewCtrl_, record.value_));
    return cell;
}

std::optional<std::string> TopCategoryReportViewCtrl::titleForHeaderInSection(ui::TableView&, int)
{
    return std::string();
}

std::optional<double> TopCategoryReportViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

std::optional<double> TopCategoryReportViewCtrl::heightForHeaderInSection(ui::TableView&, int)
{
    return sectionHeaderHeight();
}

std::optional<ui::IndexPath> TopCategoryReportViewCtrl::willSelectRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath)
{
    if (topCategoryArray_.empty())
        return std::nullopt;
    return indexPath;
}

void TopCategoryReportViewCtrl::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (topCategoryArray_.empty() || indexPath.row >= int(topCategoryArray_.size()))
        return;
    switch (currentSelectedTimeLine_) {
    case 0:
        showReportsForDay(indexPath);
        break;
    case 1:
        showReportsForWeek(indexPath);
        break;
    case 2:
        showReportsForMonth(indexPath);
        break;
    default: {
        auto monthly = std::make_shared<TopMonthlyReportViewCtrl>();
        monthly->setRootViewCtrl_(rootViewCtrl_);
        monthly->setSelectedDate_(selectedYearDate_);
        monthly->setCategory_(topCategoryArray_[std::size_t(indexPath.row)].category_);
        monthly->setIsIncome_(isIncome());
        monthly->setDayWeekMonthYearFlag_(3);
        if (auto* navigation = navigationController())
            navigation->pushViewController(monthly, true);
        break;
    }
    }
}

void TopCategoryReportViewCtrl::pushList(const std::string& category, int flag, base::Date date)
{
    auto list = std::make_shared<TopReportDetailedViewCtrl>();
    list->setCategory_(category);
    list->setIsIncome_(isIncome());
    list->setRootViewCtrl_(rootViewCtrl_);
    list->setDayWeekMonthYearFlag_(flag);
    list->setSelectedDate_(date);
    if (auto* navigation = navigationController())
        navigation->pushViewController(list, true);
}

void TopCategoryReportViewCtrl::showReportsForDay(const ui::IndexPath& indexPath)
{
    const auto& category = topCategoryArray_.at(std::size_t(indexPath.row)).category_;
    // The day's transactions of the category: one opens directly, several as their list.
    auto probe = std::make_shared<TopReportDetailedViewCtrl>();
    probe->setCategory_(category);
    probe->setIsIncome_(isIncome());
    probe->setRootViewCtrl_(rootViewCtrl_);
    probe->setDayWeekMonthYearFlag_(0);
    probe->setSelectedDate_(selectedDate_);
    probe->updateView();
    if (probe->reportList().empty())
        return;
    if (probe->reportList().size() > 1) {
        pushList(category, 0, selectedDate_);
        return;
    }
    auto details = std::make_shared<ReportDescriptionView>();
    details->setDescriptionItem_(probe->reportList().front());
    if (auto* navigation = navigationController())
        navigation->pushViewController(details, true);
}

void TopCategoryReportViewCtrl::showReportsForWeek(const ui::IndexPath& indexPath)
{
    pushList(topCategoryArray_.at(std::size_t(indexPath.row)).category_, 1, selectedWeekDate_);
}

void TopCategoryReportViewCtrl::showReportsForMonth(const ui::IndexPath& indexPath)
{
    pushList(topCategoryArray_.at(std::size_t(indexPath.row)).category_, 2, selectedMonthDate_);
}
