#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "interface/ScreenRefresher.h"
#include "interface/accounts/AccountSelectionView.h"
#include "store/TopReportRecord.h"

class AppFrame;
class NavBarTitleLabel;
namespace ui {
class Button;
class Label;
class SegmentedControl;
}

// What the top expense and top income reports share: the default account's categories ranked
// by their total for one day, week, month or financial year, a period control, arrows that
// step one period (forward only while the next period has begun) and a caption of the period.
// A row drills down: on a day, to the transaction itself when the category has one that day,
// else to the day's transactions of the category; on a week or month to the category's
// transactions; on a year to its month-by-month report. Every reference date is kept apart, so
// switching back to a kind shows its last period. The screen starts on the current month and
// keeps nothing when popped. The ranking follows the store: a change shows at once while the
// screen is in view, and when it appears again otherwise. Main thread; made with std::make_shared.
class TopCategoryReportViewCtrl : public ui::ViewController,
                                  public AccountSelectionViewDelegate,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void updateView();
    void didAccountSelected(const std::shared_ptr<AccountRecord>& account) override;
    void prevButtonTapped();
    void nextButtonTapped();
    void timeLineSegmentAction(int segment);
    void accountSelectionViewButtonTapped();
    void backButtonTapped();
    void showReportsForDay(const ui::IndexPath& indexPath);
    void showReportsForWeek(const ui::IndexPath& indexPath);
    void showReportsForMonth(const ui::IndexPath& indexPath);

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    // The row that says there is no report opens nothing: it cannot be chosen, and the keys never
    // stand on it.
    std::optional<ui::IndexPath> willSelectRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    static constexpr int kDateLabelTag = 1001;
    static constexpr int kTableTag = 500;
    static constexpr int kMessageTag = 1;

    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<ui::Button>& nextBtn() const { return nextBtn_; }
    const std::shared_ptr<ui::SegmentedControl>& segmentControl() const { return segmentControl_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::vector<TopReportRecord>& topCategoryArray() const { return topCategoryArray_; }

private:
    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::vector<TopReportRecord> topCategoryArray_;
    base::Date selectedDate_;
    base::Date selectedWeekDate_;
    base::Date selectedMonthDate_;
    base::Date selectedYearDate_;
    int currentSelectedTimeLine_ = 2;
    std::shared_ptr<ui::Button> prevBtn_;
    std::shared_ptr<ui::Button> nextBtn_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::SegmentedControl> segmentControl_;
    std::shared_ptr<ui::TableView> tableView_;

protected:
    TopCategoryReportViewCtrl();

    virtual bool isIncome() const = 0;
    virtual std::string heading() const = 0; // the untranslated heading
    virtual std::vector<TopReportRecord> topCategories(
        const std::shared_ptr<AccountRecord>& account, base::Date date, int kind) const = 0;
    virtual std::optional<double> sectionHeaderHeight() const = 0;

private:
    base::Date& dateOfKind(int kind);
    void refreshNextArrow();
    std::shared_ptr<AccountRecord> account() const;
    void pushList(const std::string& category, int flag, base::Date date);

    std::shared_ptr<NavBarTitleLabel> viewTitle_;
    ScreenRefresher storeRefresher_;
};
