#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "interface/ScreenRefresher.h"

class AppFrame;

// What the drill-down lists of the top reports share: one category of the default account,
// income or expense, listed in an inset grouped table that fills the screen, reloaded each time
// the screen is shown and whenever the store changes while it is in view. While there is nothing
// to list, the table shows one row that says so and opens nothing. Subclasses fetch the rows,
// draw them and open the tapped one. Main thread; made with std::make_shared, the fields set
// before it loads.
class TopReportListViewCtrl : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }

    void viewWillAppear(bool animated) override;
    // Fetches the rows (also before the screen loads) and reloads the table.
    virtual void updateView() = 0;

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // The row that says there is nothing to list opens nothing: it cannot be chosen, and the keys
    // never stand on it.
    std::optional<ui::IndexPath> willSelectRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    static constexpr int kTableTag = 500;

    const std::string& category() const { return category_; }
    bool isIncome() const { return isIncome_; }
    const std::weak_ptr<AppFrame>& rootViewCtrl() const { return rootViewCtrl_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    void setCategory_(std::string value) { category_ = std::move(value); }
    void setIsIncome_(bool value) { isIncome_ = value; }

private:
    std::string category_;
    bool isIncome_ = false;
    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::shared_ptr<ui::TableView> tableView_;

protected:
    static constexpr double kRowHeight = 50;

    // The number of fetched rows.
    virtual std::size_t rowCount() const = 0;
    // Opens the fetched row `row` (below rowCount()).
    virtual void openRow(std::size_t row) = 0;

    // Gives the view the theme's background and adds tableView_ over all of it but the height of
    // the navigation bar, this screen its data source and delegate; from then on the rows follow
    // the store. For viewDidLoad.
    void addTable(const std::string& accessibilityIdentifier);

private:
    ScreenRefresher storeRefresher_;
};
