#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class AppFrame;

// The root settings menu, in two sections: Account Settings and General Settings; Utilities,
// Security, App Themes and Categories. Each row pushes its screen onto the menu's navigation
// controller. The menu stores nothing; it re-colours itself and reloads each time it appears,
// so a theme chosen meanwhile shows at once. Main thread; made with std::make_shared.
class SettingsViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    SettingsViewController();

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setColors();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::TableView> tableView_;
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
};
