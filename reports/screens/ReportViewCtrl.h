#pragma once

#include <memory>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "interface/accounts/AccountSelectionView.h"

class AppFrame;
class NavBarTitleLabel;

// The reports menu, the first screen of the Reports tab (and of the tablet's side menu entry):
// six rows that open the category report, the top income and top expense reports, the timeline
// report, and the e-mail and spreadsheet exports. The title shows the default account; it and
// the dots button open the account switcher, so that the reports opened afterwards follow the
// chosen account. The menu loads no data and keeps no report state. Main thread; made with
// std::make_shared and handed the app frame before it loads.
class ReportViewCtrl : public ui::ViewController,
                       public AccountSelectionViewDelegate,
                       public ui::TableViewDataSource,
                       public ui::TableViewDelegate {
public:
    ReportViewCtrl();

    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void accountSelectionViewButtonTapped();
    void emptyButtonTapped() { }
    void updateView() { }
    void didAccountSelected(const std::shared_ptr<AccountRecord>& account) override;

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<NavBarTitleLabel>& viewTitle_() const { return viewTitle_value_; }

    static constexpr int kRowCount = 6;
    static constexpr double kRowHeight = 50;

private:
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned

    void pushReport(int row);
    void openEmailExport(ui::TableView& tableView, const ui::IndexPath& indexPath);
    void openSpreadsheetUpload();
    void refreshTitle();

    std::shared_ptr<NavBarTitleLabel> viewTitle_value_;
    std::shared_ptr<ui::TableView> tableView_;
};
