#include "reports/screens/PieChartViewCtrl.h"

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include "accounts/AmountFormatter.h"
#include "interface/AppFrame.h"
#include "interface/AppTheme.h"
#include "interface/NavBarTitleLabel.h"
#include "interface/VlxSegmentControl.h"
#include "reports/PieChartUserDefaults.h"
#include "reports/ReportPeriod.h"
#include "reports/screens/PieChartMainView.h"
#include "reports/screens/ReportChrome.h"
#include "reports/screens/ReportLayout.h"
#include "reports/screens/detail/ReportScreenParts.h"
#include "store/HistoryControl.h"
#include "store/VXDateTimeUtils.h"

namespace {

constexpr double kBottomBars = 64; // room for the tab bar under the report

// The years this report steps through.
constexpr ReportPeriodKind kYearKind = ReportPeriodKind::Year;

using reports::detail::amountText;
using reports::detail::dateOfSegment;
using reports::detail::defaultAccount;
using reports::detail::periodKind;
using reports::detail::theme;

} // namespace

PieChartViewCtrl::PieChartViewCtrl()
{
    auto now = base::Clock::now();
    selectedDate_ = selectedWeekDate_ = selectedMonthDate_ = selectedYearDate_ = now;
}

bool PieChartViewCtrl::disableDoneBtn(bool disable)
{
    doneBtnDisable_ = disable;
    return disable;
}

void PieChartViewCtrl::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(theme()->bg_color_set_.non_text_bg_color_);
    std::weak_ptr<PieChartViewCtrl> weak = std::static_pointer_cast<PieChartViewCtrl>(sharedController());
    ReportChrome::setBackButton(*this, [weak] {
        if (auto screen = weak.lock())
            screen->backButtonTapped();
    });
    // Out of view, viewWillAppear queries anew anyway.
    storeRefresher_ = ScreenRefresher(sharedController(), [weak] {
        if (auto screen = weak.lock(); screen && screen->pieChartValueBuilderObj_)
            screen->updateView();
    });
}

void PieChartViewCtrl::removeControls()
{
    for (auto view : { std::static_pointer_cast<ui::View>(dateLabel_), std::static_pointer_cast<ui::View>(prevBtn_),
             std::static_pointer_cast<ui::View>(nextBtn_), std::static_pointer_cast<ui::View>(timeSegmentCtrl_),
             std::static_pointer_cast<ui::View>(topExpIncLbl_) }) {
        if (view)
            view->removeFromSuperview();
    }
}

void PieChartViewCtrl::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    removeControls();
    const auto current = theme();
    std::weak_ptr<PieChartViewCtrl> weak = std::static_pointer_cast<PieChartViewCtrl>(sharedController());
    const double width = reportContentWidth(*view());

    // 1. The factory and the saved state.
    pieChartViewFac_ = std::make_unique<PieChartViewFactory>();
    pieChartViewFac_->setScreenWidth(float(view()->bounds().size.width));
    PieChartUserDefaults saved;
    const auto now = base::Clock::now();
    selectedDate_ = saved.getPieChartSelectedDayDate().value_or(now);
    selectedWeekDate_ = saved.getPieChartSelectedWeekDate().value_or(now);
    selectedMonthDate_ = saved.getPieChartSelectedMonthDate().value_or(now);
    selectedYearDate_ = saved.getPieChartSelectedYearDate().value_or(now);
    dayTab_ = weekTab_ = monthTab_ = yearTab_ = false;
    view()->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    if (!doneBtnDisable_) {
        navigationItem().setLeftBarButtonItem(
            ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, [weak](ui::BarButtonItem&) {
                if (auto screen = weak.lock())
                    screen->cancelView();
            }));
    }

    // 2. Title, the expense / income switch and the account button.
    auto account = defaultAccount(rootViewCtrl_);
    viewTitle_ = ReportChrome::makeTitleLabel(account ? account->text("name") : "", [weak] {
        if (auto screen = weak.lock())
            screen->accountSelectionViewButtonTapped();
    });
    navigationItem().setTitleView(viewTitle_);
    const auto savedKind = saved.getPieChartIncomeExpense();
    incomeExpense_ = !savedKind || *savedKind == "expense" ? "expense" : "income";
    auto ownColours = [](const char* name) {
        auto image = ui::Image::named(name);
        return image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysOriginal) : nullptr;
    };
    incomeExpenseSegmentCtrl_ = std::make_shared<ui::SegmentedControl>(std::vector<ui::SegmentedControl::Item> {
        { base::L("Expense"), ownColours("expense_report") }, { base::L("Income"), ownColours("IncomeImg1") } });
    incomeExpenseSegmentCtrl_->setFrame({ { 0, 0 }, { 60, 30 } });
    incomeExpenseSegmentCtrl_->setSelectedSegmentTintColor(current->bg_color_set_.text_bg_color_);
    incomeExpenseSegmentCtrl_->setTag(kIncomeExpenseTag);
    incomeExpenseSegmentCtrl_->setAccessibilityIdentifier("pieChart.incomeExpense");
    incomeExpenseSegmentCtrl_->setSelectedSegmentIndex(incomeExpense_ == "expense" ? 0 : 1);
    incomeExpenseSegmentCtrl_->addAction(
        [weak](ui::Control& sender) {
            if (auto screen = weak.lock())
                screen->incomeExpenseSegmentAction(static_cast<ui::SegmentedControl&>(sender).selectedSegmentIndex());
        },
        ui::ControlEvents::ValueChanged);
    auto accountButton = ReportChrome::makeDotsButton({ 20, 44 }, [weak] {
        if (auto screen = weak.lock())
            screen->accountSelectionViewButtonTapped();
    });
    navigationItem().setRightBarButtonItems({ incomeExpenseSegmentCtrl_, accountButton });

    // 3. The period control, the date between its arrows and the heading line.
    pieChartValueBuilderObj_ = std::make_unique<PieChartValueBuilder>(rootViewCtrl_);
    timeSegmentCtrl_ = pieChartViewFac_->createTimeSegmentedControl();
    auto caption = ReportChrome::addPeriodCaption(*view(), width, 16, "pieChart.date", weak);
    dateLabel_ = caption.date;
    dateLabel_->setTag(kDateLabelTag);
    prevBtn_ = caption.previous;
    nextBtn_ = caption.next;
    topExpIncLbl_ = caption.heading;
    topExpIncLbl_->setAccessibilityIdentifier("pieChart.heading");
    setHeading();

    // 4. The saved period kind: 0 (none) or 1 Day, 2 Week, 3 Month, anything else Year.
    const auto tab = saved.getPieChartSelectedTab();
    const int kind = tab <= 1 ? 0 : tab == 2 ? 1 : tab == 3 ? 2 : 3;
    timeSegmentCtrl_->setSelectedSegmentIndex(kind);
    currentSelectedTimeLine_ = kind;
    (kind == 0 ? dayTab_ : kind == 1 ? weekTab_ : kind == 2 ? monthTab_ : yearTab_) = true;
    timeSegmentCtrl_->setTag(kTimeSegmentTag);
    timeSegmentCtrl_->setAccessibilityIdentifier("pieChart.period");
    timeSegmentCtrl_->setSelectedSegmentTintColor(current->bg_color_set_.text_bg_color_);
    timeSegmentCtrl_->addAction(
        [weak](ui::Control& sender) {
            if (auto screen = weak.lock())
                screen->timeLineSegmentAction(static_cast<ui::SegmentedControl&>(sender).selectedSegmentIndex());
        },
        ui::ControlEvents::ValueChanged);
    view()->addSubview(timeSegmentCtrl_);

    // 5. Show the period.
    if (tab == 0)
        selectedDate_ = now;
    updateView();
}

void PieChartViewCtrl::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    // Written here, on the main thread, from the values the screen holds now.
    // One rewrite of the settings file for them all: Back waits for it.
    PieChartUserDefaults saved;
    saved.saveChoices(incomeExpense_, currentSelectedTimeLine_ + 1, selectedDate_, selectedWeekDate_,
        selectedMonthDate_, selectedYearDate_);
}

void PieChartViewCtrl::backButtonTapped()
{
    if (auto* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void PieChartViewCtrl::cancelView()
{
    dismissViewController(true);
}

void PieChartViewCtrl::accountSelectionViewButtonTapped()
{
    auto self = std::static_pointer_cast<PieChartViewCtrl>(sharedController());
    ReportChrome::openAccountSwitcher(
        *view(), rootViewCtrl_, std::static_pointer_cast<AccountSelectionViewDelegate>(self));
}

void PieChartViewCtrl::didAccountSelected(const std::shared_ptr<AccountRecord>&)
{
    reloadForAccount();
}

void PieChartViewCtrl::reloadForAccount()
{
    auto account = defaultAccount(rootViewCtrl_);
    if (viewTitle_)
        viewTitle_->setText(account ? account->text("name") : "");
    setHeading();
    updateView();
}

base::Date& PieChartViewCtrl::dateOfKind(int kind)
{
    return dateOfSegment(kind, selectedDate_, selectedWeekDate_, selectedMonthDate_, selectedYearDate_);
}

PieChartData PieChartViewCtrl::query(int kind, base::Date date) const
{
    if (!pieChartValueBuilderObj_)
        return {};
    switch (kind) {
    case 0:
        return pieChartValueBuilderObj_->getIncomeExpenseForDay(date, incomeExpense_);
    case 1:
        return pieChartValueBuilderObj_->getIncomeExpenseForWeek(date, incomeExpense_);
    case 2:
        return pieChartValueBuilderObj_->getIncomeExpenseForMonth(date, incomeExpense_);
    default:
        return pieChartValueBuilderObj_->getIncomeExpenseForYear(date, incomeExpense_);
    }
}

void PieChartViewCtrl::setHeading()
{
    if (!topExpIncLbl_)
        return;
    auto account = defaultAccount(rootViewCtrl_);
    const auto symbol = getCurrencySymbolFromCurrencyCode(account ? account->text("currencyCode") : "");
    topExpIncLbl_->setText(base::L(incomeExpense_ == "expense" ? "Top Expense (%@)" : "Top Income (%@)", { symbol }));
}

void PieChartViewCtrl::refreshNextArrow()
{
    if (nextBtn_)
        nextBtn_->setEnabled(ReportPeriod::canStepForward(
            periodKind(currentSelectedTimeLine_, kYearKind), dateOfKind(currentSelectedTimeLine_)));
}

void PieChartViewCtrl::stepBy(int units)
{
    auto& date = dateOfKind(currentSelectedTimeLine_);
    date = ReportPeriod::step(periodKind(currentSelectedTimeLine_, kYearKind), date, units);
    refreshNextArrow();
    if (dateLabel_)
        dateLabel_->setText(getDateString(date, currentSelectedTimeLine_));
    drawPieChart(query(currentSelectedTimeLine_, date));
}

void PieChartViewCtrl::updateView()
{
    stepBy(0);
}

void PieChartViewCtrl::prevButtonTapped()
{
    stepBy(-1);
}

void PieChartViewCtrl::nextButtonTapped()
{
    // The arrow is disabled when the next period has not begun; a call anyway changes nothing.
    if (!ReportPeriod::canStepForward(
            periodKind(currentSelectedTimeLine_, kYearKind), dateOfKind(currentSelectedTimeLine_)))
        return;
    stepBy(1);
}

void PieChartViewCtrl::prevNextSegmentAction(int segment)
{
    if (segment == 0)
        nextButtonTapped();
    else
        prevButtonTapped();
}

void PieChartViewCtrl::timeLineSegmentAction(int segment)
{
    if (segment < 0 || segment > 3)
        return;
    const auto now = base::Clock::now();
    auto& date = dateOfKind(segment);
    auto calendar = base::Calendar::current();
    if (calendar.startOfDay(date) > calendar.startOfDay(now))
        date = calendar.startOfDay(now);
    bool* flags[] = { &dayTab_, &weekTab_, &monthTab_, &yearTab_ };
    const bool again = *flags[segment];
    for (auto* flag : flags)
        *flag = false;
    *flags[segment] = true;
    // Choosing the shown kind again jumps to the present.
    if (again)
        date = now;
    currentSelectedTimeLine_ = segment;
    if (timeSegmentCtrl_)
        timeSegmentCtrl_->setSelectedSegmentIndex(segment);
    updateView();
}

void PieChartViewCtrl::incomeExpenseSegmentAction(int segment)
{
    if (segment != 0 && segment != 1)
        return;
    incomeExpense_ = segment == 1 ? "income" : "expense";
    reloadForAccount();
}

void PieChartViewCtrl::drawPieChart(const PieChartData& data)
{
    if (pieChartMainViewObj_)
        pieChartMainViewObj_->removeFromSuperview();
    const double top = topExpIncLbl_ ? topExpIncLbl_->frame().maxY() : 0;
    const double width = reportContentWidth(*view());
    const double height = std::max(0.0, view()->bounds().size.height - kBottomBars - top);
    pieChartMainViewObj_ = PieChartMainView::make({ { 0, top }, { width, height } }, data, rootViewCtrl_);
    pieChartMainViewObj_->setAccessibilityIdentifier("pieChart.report");
    view()->addSubview(pieChartMainViewObj_);
    logShown(data);
}

void PieChartViewCtrl::logShown(const PieChartData& data) const
{
    // "Category report shown: Today: Food $12.50, Rent $8.00" for the real-window tests.
    std::string line = "Category report shown: " + (dateLabel_ ? dateLabel_->text() : std::string()) + ":";
    for (std::size_t i = 0; i < data.category_.size(); ++i)
        line += (i ? ", " : " ") + data.category_[i] + " " + amountText(rootViewCtrl_, data.realValues_[i]);
    base::trace(line);
}

std::string PieChartViewCtrl::getDateString(base::Date date, int segment) const
{
    auto account = defaultAccount(rootViewCtrl_);
    HistoryControl history;
    switch (segment) {
    case 0:
        if (ReportPeriod::isToday(date))
            return base::L("Today");
        return history.getHistoryForDay(date, account).datestring.value_or("");
    case 1:
        return VXDateTimeUtils().getWeekStartDateAndEndDateForDate(date, ValidateWithCurrentDate::No).datestring;
    case 2:
        return VXDateTimeUtils().getMonthStartEndForDate(date, ValidateWithCurrentDate::No).datestring;
    default:
        return VXDateTimeUtils().getYearStartEndForDate(date, ValidateWithCurrentDate::No).datestring;
    }
}

std::string PieChartViewCtrl::getCurrencySymbolFromCurrencyCode(const std::string& currencyCode)
{
    if (currencyCode.empty())
        return "";
    auto formatter = AmountFormatter().getNumberFormatter(currencyCode);
    if (!formatter)
        return currencyCode;
    base::NumberFormatter whole = *formatter;
    whole.setMinimumFractionDigits(0);
    whole.setMaximumFractionDigits(0);
    // The formatted zero without its digit and spaces is the symbol.
    auto text = whole.stringFromNumber(base::Decimal(0));
    std::string symbol;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '0' || c == ' ')
            continue;
        if (text.compare(i, 2, "\xC2\xA0") == 0 || text.compare(i, 3, "\xE2\x80\xAF") == 0) {
            i += text.compare(i, 2, "\xC2\xA0") == 0 ? 1 : 2;
            continue;
        }
        symbol += char(c);
    }
    return symbol.empty() ? currencyCode : symbol;
}
