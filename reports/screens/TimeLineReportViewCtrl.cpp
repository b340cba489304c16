#include "reports/screens/TimeLineReportViewCtrl.h"

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Localization.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"

#include "interface/AppFrame.h"
#include "interface/AppTheme.h"
#include "interface/NavBarTitleLabel.h"
#include "interface/TextContrast.h"
#include "interface/ThemedTableViewCell.h"
#include "reports/ReportControl.h"
#include "reports/ReportPeriod.h"
#include "reports/screens/DateRangeViewCtrl.h"
#include "reports/screens/PieChartView.h"
#include "reports/screens/ReportChrome.h"
#include "reports/screens/ReportLayout.h"
#include "reports/screens/detail/ReportScreenParts.h"
#include "store/VXDateTimeUtils.h"

namespace {

constexpr double kTimelineRowHeight = 50;
constexpr double kTableHeight = 300;
constexpr double kContentHeight = 650;
constexpr double kChartTop = 220;
constexpr double kChartAreaHeight = 235;
constexpr double kWarningTop = 310;
constexpr int kCustom = -1;
constexpr int kCustomSegment = 3; // the period control's Custom
const char* const kTimelineCellIdentifier = "kCell";

using reports::detail::theme;

} // namespace

TimeLineReportViewCtrl::TimeLineReportViewCtrl()
{
    const auto now = base::Clock::now();
    selectedWeekDate_ = selectedMonthDate_ = selectedYearDate_ = now;
}

std::shared_ptr<AccountRecord> TimeLineReportViewCtrl::account() const
{
    return reports::detail::defaultAccount(rootViewCtrl_);
}

void TimeLineReportViewCtrl::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    const auto current = theme();
    view()->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    const double width = reportContentWidth(*view());
    reportViewFac_ = std::make_unique<ReportViewFactory>(width);
    std::weak_ptr<TimeLineReportViewCtrl> weak = std::static_pointer_cast<TimeLineReportViewCtrl>(sharedController());
    // Out of view, viewWillAppear recomputes anyway.
    storeRefresher_ = ScreenRefresher(sharedController(), [weak] {
        if (auto screen = weak.lock())
            screen->updateView();
    });

    // 1. The period control.
    periodControl_ = reportViewFac_->createSegmentTimeLineReport();
    periodControl_->setSelectedSegmentIndex(0);
    periodControl_->setTag(kPeriodTag);
    periodControl_->setAccessibilityIdentifier("timeline.period");
    periodControl_->setSelectedSegmentTintColor(current->bg_color_set_.text_bg_color_);
    // Week, Month and Year show as soon as they are chosen, by the arrows too; Custom opens its
    // range sheet only when pressed (a click, Enter or Space), never as the arrows pass.
    periodControl_->addAction(
        [weak](ui::Control& sender) {
            const int segment = static_cast<ui::SegmentedControl&>(sender).selectedSegmentIndex();
            if (auto screen = weak.lock(); screen && segment != kCustomSegment)
                screen->timeLineSegmentAction(segment);
        },
        ui::ControlEvents::ValueChanged);
    periodControl_->addAction(
        [weak](ui::Control& sender) {
            const int segment = static_cast<ui::SegmentedControl&>(sender).selectedSegmentIndex();
            if (auto screen = weak.lock(); screen && segment == kCustomSegment)
                screen->timeLineSegmentAction(segment);
        },
        ui::ControlEvents::PrimaryActionTriggered);
    view()->addSubview(periodControl_);

    // 2. The scroll view with the figures and the chart area.
    scrollView_ = reportViewFac_->createScrollViewTimeLineReport();
    scrollView_->setBounces(true);
    scrollView_->setAlwaysBounceVertical(true);
    scrollView_->setTag(kScrollTag);
    scrollView_->setContentSize({ width, kContentHeight });
    scrollView_->setAccessibilityIdentifier("timeline.scroll");
    view()->addSubview(scrollView_);
    tableTextArr_ = { base::L("Balance"), base::L("Expense"), base::L("Income"), base::L("Previous Balance") };
    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect { { 0, 0 }, { width, kTableHeight } }, ui::TableViewStyle::InsetGrouped);
    tableView_->layer().setShadowColor(ui::Color::black());
    tableView_->layer().setShadowOffset({ 0, 3 });
    tableView_->layer().setShadowRadius(3);
    tableView_->layer().setShadowOpacity(0.1);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setScrollEnabled(false);
    tableView_->setSeparatorColor(current->bg_color_set_.non_text_bg_color_);
    tableView_->setAccessibilityIdentifier("timeline.figures");
    auto self = std::static_pointer_cast<TimeLineReportViewCtrl>(sharedController());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    scrollView_->addSubview(tableView_);

    // 3. The step control: up steps forward, down back.
    auto templ = [](const char* name) {
        auto image = ui::Image::named(name);
        return image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr;
    };
    prevNextSegment_ = std::make_shared<ui::SegmentedControl>(
        std::vector<ui::SegmentedControl::Item> { { "", templ("up") }, { "", templ("down") } });
    prevNextSegment_->setMomentary(true);
    prevNextSegment_->setFrame({ { 226, 40 }, { 60, 30 } });
    prevNextSegment_->setTintColor(current->fg_color_set_.theme_font_color_);
    prevNextSegment_->setAccessibilityIdentifier("timeline.step");
    prevNextSegment_->setAccessibilityLabel(base::L("Next or previous period"));
    prevNextSegment_->addAction(
        [weak](ui::Control& sender) {
            if (auto screen = weak.lock())
                screen->prevNextSegmentAction(static_cast<ui::SegmentedControl&>(sender).selectedSegmentIndex());
        },
        ui::ControlEvents::ValueChanged);
    navigationItem().setRightBarButtonItem(prevNextSegment_);

    auto title = std::make_shared<NavBarTitleLabel>();
    title->setText(base::L("Timeline Reports"));
    navigationItem().setTitleView(title);
    currentSelectedTimeLine_ = 0;
    ReportChrome::setBackButton(*this, [weak] {
        if (auto screen = weak.lock())
            screen->backButtonTapped();
    });
    tableView_->reloadData();
}

void TimeLineReportViewCtrl::viewWillAppear(bool animated)
{
    updateView();
    ui::ViewController::viewWillAppear(animated);
}

void TimeLineReportViewCtrl::backButtonTapped()
{
    if (auto* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void TimeLineReportViewCtrl::updateView()
{
    if (currentSelectedTimeLine_ == kCustom) {
        if (startDate_ && endDate_) {
            showReportForDateRangeWithStartDate(*startDate_, *endDate_);
            return;
        }
        // Custom was left without a range: show the kind shown before.
        currentSelectedTimeLine_ = tempTimeline_;
        if (periodControl_)
            periodControl_->setSelectedSegmentIndex(tempTimeline_);
    }
    switch (currentSelectedTimeLine_) {
    case 0:
        showReportForWeek(selectedWeekDate_);
        break;
    case 1:
        showReportForMonth(selectedMonthDate_);
        break;
    default:
        showReportForYear(selectedYearDate_);
        break;
    }
}

void TimeLineReportViewCtrl::showPeriod(int kind, base::Date& date)
{
    VXDateTimeUtils utils;
    date = ReportPeriod::capAtToday(date);
    const auto capped = ValidateWithCurrentDate::Yes;
    PeriodBounds bounds;
    ReportPeriodKind period = ReportPeriodKind::Week;
    switch (kind) {
    case 0:
        bounds = utils.getWeekStartDateAndEndDateForDate(date, capped);
        break;
    case 1:
        bounds = utils.getMonthStartEndForDate(date, capped);
        period = ReportPeriodKind::Month;
        break;
    default:
        bounds = utils.getFinancialYearStartEndForDate(date, capped);
        period = ReportPeriodKind::FinancialYear;
        break;
    }
    selectedDurationString_ = bounds.datestring;
    calculateReportsForAccount(bounds.startDate, bounds.endDate);
    enableDisableUpDownSegmentForDate(period, date);
}

void TimeLineReportViewCtrl::showReportForWeek(base::Date date)
{
    selectedWeekDate_ = date;
    showPeriod(0, selectedWeekDate_);
}

void TimeLineReportViewCtrl::showReportForMonth(base::Date date)
{
    selectedMonthDate_ = date;
    showPeriod(1, selectedMonthDate_);
}

void TimeLineReportViewCtrl::showReportForYear(base::Date date)
{
    selectedYearDate_ = date;
    showPeriod(2, selectedYearDate_);
}

void TimeLineReportViewCtrl::enableDisableUpDownSegmentForDate(ReportPeriodKind period, base::Date date)
{
    if (!prevNextSegment_)
        return;
    prevNextSegment_->setHidden(false);
    prevNextSegment_->setEnabled(ReportPeriod::canStepForward(period, date), 0);
    prevNextSegment_->setEnabled(true, 1);
}

void TimeLineReportViewCtrl::prevNextSegmentAction(int segment)
{
    if (currentSelectedTimeLine_ == kCustom || (segment != 0 && segment != 1))
        return;
    const int units = segment == 0 ? 1 : -1;
    switch (currentSelectedTimeLine_) {
    case 0:
        if (units > 0 && !ReportPeriod::canStepForward(ReportPeriodKind::Week, selectedWeekDate_))
            return;
        showReportForWeek(ReportPeriod::step(ReportPeriodKind::Week, selectedWeekDate_, units));
        break;
    case 1:
        if (units > 0 && !ReportPeriod::canStepForward(ReportPeriodKind::Month, selectedMonthDate_))
            return;
        showReportForMonth(ReportPeriod::step(ReportPeriodKind::Month, selectedMonthDate_, units));
        break;
    default:
        if (units > 0 && !ReportPeriod::canStepForward(ReportPeriodKind::FinancialYear, selectedYearDate_))
            return;
        showReportForYear(ReportPeriod::step(ReportPeriodKind::FinancialYear, selectedYearDate_, units));
        break;
    }
}

void TimeLineReportViewCtrl::timeLineSegmentAction(int segment)
{
    if (segment >= 0 && segment <= 2) {
        currentSelectedTimeLine_ = segment;
        if (periodControl_)
            periodControl_->setSelectedSegmentIndex(segment);
        updateView();
        return;
    }
    if (segment != kCustomSegment)
        return;
    if (periodControl_)
        periodControl_->setSelectedSegmentIndex(ui::SegmentedControl::kNoSegment);
    if (currentSelectedTimeLine_ != kCustom)
        tempTimeline_ = currentSelectedTimeLine_;
    currentSelectedTimeLine_ = kCustom;
    auto range = std::make_shared<DateRangeViewCtrl>();
    range->setDelegate(std::static_pointer_cast<DateRangeViewDelegate>(
        std::static_pointer_cast<TimeLineReportViewCtrl>(sharedController())));
    auto navigation = ui::NavigationController::withRootViewController(range);
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::PageSheet);
    presentViewController(navigation, true);
}

void TimeLineReportViewCtrl::showReportForDateRangeWithStartDate(base::Date startDate, base::Date endDate)
{
    base::DateFormatter format("dd-MMM-yyyy");
    selectedDurationString_
        = format.stringFromDate(startDate) + " " + base::L("to") + " " + format.stringFromDate(endDate);
    // The last day counts in full, whatever time of day the picker carried.
    const auto end = base::Calendar::current().startOfNextDay(endDate);
    calculateReportsForAccount(startDate, end);
    if (prevNextSegment_)
        prevNextSegment_->setHidden(true);
}

void TimeLineReportViewCtrl::calculateReportsForAccount(base::Date startDate, base::Date endDate)
{
    auto totals = ReportControl().calculateTimelineReportsForAccount(account(), startDate, endDate);
    updateTableValuesWithTotalIncome(totals.income, totals.expense, totals.previousBalance);
}

void TimeLineReportViewCtrl::updateTableValuesWithTotalIncome(
    const base::Decimal& income, const base::Decimal& expense, const base::Decimal& previousBalance)
{
    totalIncome_ = income;
    totalExpense_ = expense;
    auto format = [this](const base::Decimal& amount) { return reports::detail::amountText(rootViewCtrl_, amount); };
    values_[0] = format(previousBalance + income - expense);
    values_[1] = format(expense);
    values_[2] = format(income);
    values_[3] = format(previousBalance);
    if (tableView_) {
        if (auto* header = dynamic_cast<ui::Label*>(tableView_->viewWithTag(kHeaderTag)))
            header->setText(selectedDurationString_);
        for (int row = 0; row < 4; ++row) {
            if (auto* label = dynamic_cast<ui::Label*>(tableView_->viewWithTag(kFirstValueTag + row)))
                label->setText(values_[row]);
        }
    }
    if (pieChart_)
        pieChart_->removeFromSuperview();
    pieChart_.reset();
    pieChartView_.reset();
    warningLabel_.reset();
    currentBalancePer_ = -1;
    if (income.isZero() && expense.isZero())
        return;
    if ((income - expense).isNegative()) {
        const double width = reportContentWidth(*view());
        warningLabel_ = std::make_shared<ui::Label>(ui::Rect { { (width - 300) * 0.5, kWarningTop }, { 300, 70 } });
        warningLabel_->setFont(ui::Font::named("Avenir-Book", 15));
        warningLabel_->setTextAlignment(gfx::TextAlignment::Center);
        warningLabel_->setNumberOfLines(3);
        // The design's light grey, only as much darker (or lighter) as reading on the screen asks.
        warningLabel_->setTextColor(
            readableTextColor(theme()->bg_color_set_.non_text_bg_color_, ui::Color::rgb(0.6, 0.6, 0.6)));
        auto shown = account();
        warningLabel_->setText(base::L(
            "Warning: Your Expenses exceeds the Income for the account '%@'", { shown ? shown->text("name") : "" }));
        warningLabel_->setAccessibilityIdentifier("timeline.warning");
        pieChart_ = warningLabel_;
        if (scrollView_)
            scrollView_->addSubview(pieChart_);
        return;
    }
    const double sum = expense.toDouble() + income.toDouble();
    if (sum > 0)
        currentBalancePer_ = 100 - 100 * expense.toDouble() / sum;
    drawPieChart();
}

std::vector<ui::Color> TimeLineReportViewCtrl::getSliceColors()
{
    return { ui::Color::fromRGBA8(255, 56, 17), ui::Color::fromRGBA8(22, 223, 36) };
}

void TimeLineReportViewCtrl::drawPieChart()
{
    if (pieChart_)
        pieChart_->removeFromSuperview();
    const double width = reportContentWidth(*view());
    auto container = std::make_shared<ui::View>(ui::Rect { { 0, kChartTop }, { width, kChartAreaHeight } });
    container->setAccessibilityIdentifier("timeline.chart");
    pieChartView_ = PieChartView::make({ { 0, 20 }, { width, width * 0.625 } });
    pieChartView_->setSliceColors(getSliceColors());
    // The totals themselves, expense first: the chart works out the shares.
    pieChartView_->setSlices({ totalExpense_.toDouble(), totalIncome_.toDouble() });
    container->addSubview(pieChartView_);
    pieChartView_->reloadData();
    pieChart_ = container;
    if (scrollView_)
        scrollView_->addSubview(pieChart_);
}

void TimeLineReportViewCtrl::selectedStartDate(base::Date startDate, base::Date endDate)
{
    startDate_ = startDate;
    endDate_ = endDate;
    currentSelectedTimeLine_ = kCustom;
    // The range shown is Custom's: its segment is the one drawn as chosen.
    if (periodControl_)
        periodControl_->setSelectedSegmentIndex(kCustomSegment);
    if (presentedViewController())
        dismissViewController(true);
    viewWillAppear(true);
}

void TimeLineReportViewCtrl::cancelDateRangeView()
{
    currentSelectedTimeLine_ = tempTimeline_;
    if (periodControl_)
        periodControl_->setSelectedSegmentIndex(tempTimeline_);
    if (presentedViewController())
        dismissViewController(true);
}

int TimeLineReportViewCtrl::numberOfRowsInSection(ui::TableView&, int)
{
    return int(tableTextArr_.size());
}

std::optional<double> TimeLineReportViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kTimelineRowHeight;
}

std::optional<double> TimeLineReportViewCtrl::heightForHeaderInSection(ui::TableView&, int)
{
    return kTimelineRowHeight;
}

std::shared_ptr<ui::View> TimeLineReportViewCtrl::viewForHeaderInSection(ui::TableView& tableView, int)
{
    const auto current = theme();
    auto header
        = std::make_shared<ui::Label>(ui::Rect { { 0, 0 }, { tableView.bounds().size.width, kTimelineRowHeight } });
    header->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    header->setText(selectedDurationString_);
    header->setTextColor(
        readableTextColor(current->bg_color_set_.non_text_bg_color_, current->fg_color_set_.theme_font_color_));
    header->setTextAlignment(gfx::TextAlignment::Center);
    header->setFont(ui::Font::named("Avenir-Medium", 16));
    header->layer().setCornerRadius(10);
    header->setTag(kHeaderTag);
    return header;
}

std::shared_ptr<ui::TableViewCell> TimeLineReportViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    const auto current = theme();
    auto cell = std::make_shared<ThemedTableViewCell>(ui::TableViewCellStyle::Default, kTimelineCellIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->textLabel().setText(tableTextArr_[std::size_t(indexPath.row)]);
    cell->textLabel().setFont(ui::Font::named("Avenir-Heavy", 16));
    auto value = std::make_shared<ui::Label>(
        ui::Rect { { tableView.bounds().size.width - 210, 0 }, { 160, kTimelineRowHeight } });
    value->setTextAlignment(gfx::TextAlignment::Right);
    value->setFont(ui::Font::named("Avenir-Heavy", 16));
    value->setTextColor(current->fg_color_set_.text_font_color_);
    value->setTag(kFirstValueTag + indexPath.row);
    value->setAdjustsFontSizeToFitWidth(indexPath.row < 3);
    const auto& text = values_[std::size_t(indexPath.row)];
    value->setText(text.empty() ? "$0.00" : text);
    cell->contentView().addSubview(value);
    return cell;
}

std::string TimeLineReportViewCtrl::valueText(int row) const
{
    return row >= 0 && row < 4 ? values_[row] : "";
}
