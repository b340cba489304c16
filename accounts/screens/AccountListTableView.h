#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include "store/PurseAppModel.h"

class AppFrame;

// What the two account lists of the Accounts screen share: a clear, separator-less table that
// fills the view, rows as tall as their content, room below the last row for the screen's round
// add button, one row per account of accounts_. Subclasses fill accounts_ and draw the rows.
// Main thread; made with std::make_shared, then the subclass's setup().
class AccountListTableView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit AccountListTableView(const ui::Rect& frame = {});

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;

    const std::shared_ptr<ui::TableView>& tableView_() const { return table_; }

protected:
    // Adds table_, findable by `accessibilityId`, rows estimated at `estimatedRowHeight`; this
    // view its data source and delegate.
    void addTable(const std::string& accessibilityId, double estimatedRowHeight);

    void layoutSubviews() override;

    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::shared_ptr<ui::TableView> table_;
    std::vector<std::shared_ptr<AccountRecord>> accounts_;
};
