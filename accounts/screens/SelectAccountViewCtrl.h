#pragma once

#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "store/PurseAppModel.h"

class AppFrame;
class SelectAccountViewCtrl;

// Told by the account picker table of the account the user tapped; the delegate stores it and
// takes the picker off the navigation stack.
class SelectAccountDelegate {
public:
    virtual ~SelectAccountDelegate() = default;
    virtual void selectAccountViewController(
        SelectAccountViewCtrl& controller, const std::shared_ptr<AccountRecord>& account)
        = 0;
};

// "Select Account": a pushed table of every account by name with a tick on the one the opener
// holds; a tap reports the account to the delegate. Writes nothing. Main thread; made with
// std::make_shared, then the setters, then pushed.
class SelectAccountViewCtrl : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }
    void setDelegate_(std::weak_ptr<SelectAccountDelegate> delegate) { delegate_ = std::move(delegate); }
    void setSelectedAccount_(std::shared_ptr<AccountRecord> account) { selectedAccount_ = std::move(account); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Reads every account again, sorted by name.
    void updateView();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

private:
    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::weak_ptr<SelectAccountDelegate> delegate_;
    std::shared_ptr<AccountRecord> selectedAccount_;
    std::vector<std::shared_ptr<AccountRecord>> accountListArr_;
    std::shared_ptr<ui::TableView> tableView_;
};
