#pragma once

#include <memory>
#include <string>

#include "backup/screens/ExportListScreen.h"
#include "backup/screens/ExportTransTypeViewDelegate.h"

// Nothing in the app opens this screen (only the export screens nothing opens push it); it is
// built and tested for a host that wants it.
// The pushed "Select Transactions" list: "All", "Income", "Expense". It opens on the type handed
// over and reports the ticked type when it goes, tapped or not.
class ExportTransTypeViewCtrl : public ExportListScreen {
public:
    explicit ExportTransTypeViewCtrl(ui::TableViewStyle style = ui::TableViewStyle::InsetGrouped);

    void setDelegate(std::weak_ptr<ExportTransTypeViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setSelectedTransactionType_(std::string type) { selectedTransactionType_ = std::move(type); }
    void viewWillDisappear(bool animated) override;

protected:
    int rowCount() const override { return 3; }
    std::string rowText(int row) const override;
    bool isRowTicked(int row) const override;
    void didTapRow(int row) override;

private:
    std::weak_ptr<ExportTransTypeViewDelegate> delegate_;
    std::string selectedTransactionType_ = "All";
};
