#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "recurring/screens/RecurringScreenStyle.h"
#include "store/PurseAppModel.h"

class AppFrame;

// What the recurring menu and the two lists of repeating items share: the frame they are given, a
// dressed screen whose "Back" pops it, and one table in the shared look with the screen as its
// data source and delegate. Main thread; a subclass is made with std::make_shared, given
// setRootViewCtrl_ and pushed.
class RecurringListViewCtrl : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }

    // The back button's action: pops the screen.
    void backButtonTapped();

    ui::TableView* tableView() const { return tableView_.get(); }

protected:
    // For viewDidLoad: dresses the screen, gives it `title` and adds its table.
    void loadList(const std::string& title, RecurringScreenStyle::TableWidth width);
    // The item's amount through the frame's formatter; the plain number without one.
    std::string amountText(const data::Object& item) const;

    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
    std::shared_ptr<ui::TableView> tableView_;
};
