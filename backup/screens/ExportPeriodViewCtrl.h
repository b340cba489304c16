#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backup/screens/ExportListScreen.h"
#include "backup/screens/ExportPeriodViewCtrlDelegate.h"
#include "backup/screens/SelectDateRangeDelegate.h"

// Nothing in the app opens this screen (only the export screens nothing opens push it); it is
// built and tested for a host that wants it.
// The pushed "Select Period" list: "All", "This Week", "This Month", "This Year" and "Custom
// Range". It opens on the period handed over. "Custom Range" opens the date range chooser over the
// window; chosen dates become the choice and show as the row's text ("%@ - %@" in the medium date
// style), while a cancelled chooser leaves the earlier choice. The choice is reported when the
// screen goes.
class ExportPeriodViewCtrl : public ExportListScreen, public SelectDateRangeDelegate {
public:
    explicit ExportPeriodViewCtrl(ui::TableViewStyle style = ui::TableViewStyle::InsetGrouped);

    void setDelegate(std::weak_ptr<ExportPeriodViewCtrlDelegate> delegate) { delegate_ = std::move(delegate); }
    // The period shown ticked first; a custom range comes with its dates.
    void setSelectedPeriod_(std::string period) { selectedPeriod_ = std::move(period); }
    void setCustomRange(base::Date startDate, base::Date endDate);

    void viewWillDisappear(bool animated) override;
    void didSelectDateRangeFrom(base::Date startDate, base::Date endDate) override;
    void didCancelDateRangeView() override;

    bool isCustomSelected() const { return isCustomSelected_; }

protected:
    int rowCount() const override { return 5; }
    std::string rowText(int row) const override;
    bool isRowTicked(int row) const override;
    void didTapRow(int row) override;

private:
    std::weak_ptr<ExportPeriodViewCtrlDelegate> delegate_;
    std::string selectedPeriod_ = "This Month";
    std::optional<base::Date> selectedStartDate_;
    std::optional<base::Date> selectedEndDate_;
    bool isCustomSelected_ = false;
};
