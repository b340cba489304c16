#pragma once

#include <memory>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "interface/ScreenRefresher.h"

class AppFrame;

// The Account Settings menu: Account Options, Categories and Select Currency (with the default
// account's currency code beside it, which follows every change of the store, wherever it is
// made). Each row pushes its screen; the menu stores nothing. Main thread; made with
// std::make_shared.
class AccountSettingsViewController : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
public:
    AccountSettingsViewController();

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backButtonTapped();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::TableView> tableView_;
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
    ScreenRefresher storeRefresher_; // the currency code shown follows the store
};
