#pragma once

#include <memory>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include "history/HomeViewHelper.h"
#include "history/screens/AccountTableFilterViewDelegate.h"
#include "store/HomeViewData.h"

namespace ui {
class Button;
class Label;
}
class AppTheme;
class DashboardTableViewDelegate;
class DashboardTopListOpener;

// The dashboard's panel below the cards: the caption of the period shown, previous and next
// buttons that step it, a tap on the caption that opens the kind popup, and two short tables side
// by side (at most 8 rows each) with the top expense categories and the top single expenses of
// the period; a tap on a row opens the whole list through the installed opener. The panel holds
// no data of its own: the dashboard hands it the lists and hears of date and kind changes through
// its delegate. Main thread; made with create().
class DashboardTableView : public ui::View,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public AccountTableFilterViewDelegate {
public:
    static constexpr int kMaxRows = 8;
    static constexpr double kRowHeight = 35;

    static std::shared_ptr<DashboardTableView> create(const ui::Rect& frame);

    // The one opener of the full lists, installed by the app frame; none leaves rows inert.
    static void setTopListOpener(std::shared_ptr<DashboardTopListOpener> opener);

    void setSelectedDate_(base::Date date) { selectedDate_ = date; }
    void setFilterType_(int filterType) { filterType_ = filterType; }
    // How the rows write amounts, from the next lists loaded on; one that writes as the one held
    // leaves the shown rows as they are.
    void setAmountFormatter(std::shared_ptr<base::NumberFormatter> formatter);
    void setDashboardDateDelegate_(std::weak_ptr<DashboardTableViewDelegate> delegate)
    {
        dashboardDateDelegate_ = std::move(delegate);
    }

    // Caption and next button for the current date and kind.
    void setDate();
    void setColors();
    // The lists to show; lists equal to the ones shown, written by the same formatter, change
    // nothing. Until the first lists come, the panel shows neither tables nor its no-data text.
    void loadCategoryTable(std::vector<HomeViewData> list);
    void loadExpenseTable(std::vector<HomeViewData> list);
    // The tables when `show`, else the no-data label.
    void showTable(bool show);

    void dateButtonTapped();
    void prevDateButtonTapped();
    void nextDateButtonTapped();
    void didFilterTypeSelected(int filterType) override;

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    explicit DashboardTableView(const ui::Rect& frame);

    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    int filterType() const { return filterType_; }
    const std::shared_ptr<ui::Button>& nextDateBtn() const { return nextDateBtn_; }
    const std::shared_ptr<ui::Label>& noDataLabel() const { return noDataLabel_; }
    const std::shared_ptr<ui::Button>& previousDateButton() const { return previousDateButton_; }
    const base::Date& selectedDate() const { return selectedDate_; }
    const std::shared_ptr<ui::View>& tableContainerView() const { return tableContainerView_; }
    const std::vector<HomeViewData>& topCatList() const { return topCatList_; }
    const std::shared_ptr<ui::TableView>& topExpCategoryTableView() const { return topExpCategoryTableView_; }
    const std::shared_ptr<ui::TableView>& topExpensesTableView() const { return topExpensesTableView_; }

private:
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::Button> dateButton_;
    std::shared_ptr<ui::Label> noDataLabel_;
    std::shared_ptr<ui::View> tableContainerView_;
    std::shared_ptr<ui::TableView> topExpCategoryTableView_;
    std::shared_ptr<ui::TableView> topExpensesTableView_;
    std::shared_ptr<ui::Button> nextDateBtn_;
    std::shared_ptr<ui::Button> previousDateButton_;
    std::shared_ptr<ui::Label> leftTitleLabel_;
    std::shared_ptr<ui::Label> rightTitleLabel_;
    HomeViewHelper hvHelper_;
    std::vector<HomeViewData> topCatList_;
    std::vector<HomeViewData> topExpList_;
    std::shared_ptr<base::NumberFormatter> amountFormatter_;
    // Whether each table shows its list as amountFormatter_ writes it.
    bool categoriesWritten_ = false;
    bool expensesWritten_ = false;
    // The theme the tables' rows were last made in: rows are made again only for another one.
    std::weak_ptr<const AppTheme> rowsThemed_;
    base::Date selectedDate_;
    int filterType_ = 1;
    std::weak_ptr<DashboardTableViewDelegate> dashboardDateDelegate_;

protected:
    void layoutSubviews() override;

private:
    void setup();
    const std::vector<HomeViewData>& listOf(const ui::TableView& tableView) const;
};
