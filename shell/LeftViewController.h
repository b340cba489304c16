#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Label;
}

class RootViewCtrl;
class VlxSplitViewController;

// The tablet's side menu: the title "Tallibo" over eight rows (Accounts, History, App Themes,
// Reports, Security, Utilities, Settings, Recent). Choosing a row highlights it and shows its
// screen in the split view's right pane. Recolours itself on theme changes. Main thread; made
// with std::make_shared.
class LeftViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kMenuWidth = 256;
    static constexpr double kRowHeight = 65;

    LeftViewController();
    ~LeftViewController() override;

    void setRootViewCtrl_(const std::shared_ptr<RootViewCtrl>& root) { rootViewCtrl_ = root; }
    void setSplitViewCtrl_(VlxSplitViewController* splitView) { splitViewCtrl_ = splitView; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setColors();
    void didThemeSelection() { setColors(); }

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // Selects a row as a tap does.
    void selectMenuRow(int row);

    int selectedMenuIndex() const { return selectedMenuIndex_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

private:
    void keysToMenuRow();

    VlxSplitViewController* splitViewCtrl_ = nullptr; // the owner; outlives this controller
    std::weak_ptr<RootViewCtrl> rootViewCtrl_; // the root controller owns this; not owned back
    int selectedMenuIndex_ = 0;
    std::shared_ptr<ui::TableView> tableView_;
    std::vector<std::string> tableViewTextArr_;
    std::vector<std::string> tableViewImageArr_;
    std::vector<std::string> tableViewHighlightImageArr_;
    std::shared_ptr<ui::Label> navLabel_;

    base::NotificationCenter::Observation themeObservation_;
};
