#pragma once

#include <memory>
#include <string>

#include "platform/base/Date.h"
#include "platform/ui/ViewController.h"

#include "interface/ScreenRefresher.h"
#include "interface/accounts/AccountSelectionView.h"
#include "reports/screens/PieChartData.h"
#include "reports/screens/PieChartValueBuilder.h"
#include "reports/screens/PieChartViewFactory.h"

class AppFrame;
class NavBarTitleLabel;
class PieChartMainView;
class VlxSegmentControl;
namespace ui {
class Button;
class Label;
class SegmentedControl;
}

// The category report: how the default account's expenses (or incomes) of one day, week, month
// or calendar year split over the categories, as a donut with a legend of amounts. The period
// kind is chosen on a segmented control (tapping the chosen kind again jumps to the present),
// the arrows step one period back or forward (forward only while the next period has begun),
// the red and green switch chooses expenses or incomes and the title opens the account
// switcher. Leaving the screen saves its choices for the rest of the app's run
// (PieChartUserDefaults), and every appearance builds the controls and queries anew; a change of
// the store while the screen is in view queries the period shown again.
// Main thread; made with std::make_shared and handed the app frame before it loads.
class PieChartViewCtrl : public ui::ViewController, public AccountSelectionViewDelegate {
public:
    PieChartViewCtrl();

    bool disableDoneBtn(bool disable);
    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void backButtonTapped();
    void cancelView();
    void accountSelectionViewButtonTapped();
    void didAccountSelected(const std::shared_ptr<AccountRecord>& account) override;
    void updateView();
    void timeLineSegmentAction(int segment);
    void prevButtonTapped();
    void nextButtonTapped();
    void prevNextSegmentAction(int segment);
    void incomeExpenseSegmentAction(int segment);
    void drawPieChart(const PieChartData& data);
    std::string getDateString(base::Date date, int segment) const;
    static std::string getCurrencySymbolFromCurrencyCode(const std::string& currencyCode);

    static constexpr int kDateLabelTag = 1001;
    static constexpr int kTimeSegmentTag = 1003;
    static constexpr int kIncomeExpenseTag = 1004;

    int currentSelectedTimeLine() const { return currentSelectedTimeLine_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    bool doneBtnDisable() const { return doneBtnDisable_; }
    const std::shared_ptr<ui::Button>& nextBtn() const { return nextBtn_; }
    const std::shared_ptr<PieChartMainView>& pieChartMainViewObj() const { return pieChartMainViewObj_; }
    const std::shared_ptr<VlxSegmentControl>& timeSegmentCtrl() const { return timeSegmentCtrl_; }
    const std::shared_ptr<ui::Label>& topExpIncLbl() const { return topExpIncLbl_; }
    void setCurrentSelectedTimeLine_(int value) { currentSelectedTimeLine_ = value; }
    void setSelectedMonthDate_(base::Date value) { selectedMonthDate_ = std::move(value); }
    void setSelectedYearDate_(base::Date value) { selectedYearDate_ = std::move(value); }

private:
    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::string incomeExpense_ = "expense";
    base::Date selectedDate_;
    base::Date selectedWeekDate_;
    base::Date selectedMonthDate_;
    base::Date selectedYearDate_;
    int currentSelectedTimeLine_ = 0;
    bool dayTab_ = false;
    bool weekTab_ = false;
    bool monthTab_ = false;
    bool yearTab_ = false;
    bool doneBtnDisable_ = false;
    std::shared_ptr<ui::Button> prevBtn_;
    std::shared_ptr<ui::Button> nextBtn_;
    std::shared_ptr<ui::SegmentedControl> incomeExpenseSegmentCtrl_;
    std::shared_ptr<VlxSegmentControl> timeSegmentCtrl_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::Label> topExpIncLbl_;
    std::shared_ptr<NavBarTitleLabel> viewTitle_;
    std::unique_ptr<PieChartValueBuilder> pieChartValueBuilderObj_;
    std::shared_ptr<PieChartMainView> pieChartMainViewObj_;
    std::unique_ptr<PieChartViewFactory> pieChartViewFac_;

    base::Date& dateOfKind(int kind);
    PieChartData query(int kind, base::Date date) const;
    void setHeading();
    // Shows the default account's name, heading and report.
    void reloadForAccount();
    void refreshNextArrow();
    void stepBy(int units);
    void removeControls();
    void logShown(const PieChartData& data) const;

    ScreenRefresher storeRefresher_;
};
