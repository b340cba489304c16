#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backup/screens/ExportChooserView.h"
#include "backup/screens/SelectDateRangeDelegate.h"
#include "backup/screens/SelectPeriodViewDelegate.h"

// Chooses the period an export covers: "All", "This Week", "This Month", "This Financial Year"
// (with the April-to-March preference on when it opens) or "This Year", and "Custom Range", which
// opens the date range chooser over this one and shows the chosen days on its row. The periods
// go to the delegate by their English names, as the export reads them; rows show them translated.
class SelectPeriodView : public ExportChooserView, public SelectDateRangeDelegate {
public:
    static constexpr int kCustomRangeRow = 4;

    static std::shared_ptr<SelectPeriodView> create(const ui::Rect& frame, const ui::Rect& rectFrame);
    SelectPeriodView(const ui::Rect& frame, const ui::Rect& rectFrame);

    void setDelegate_(std::weak_ptr<SelectPeriodViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // With `isCustomRange`, the range of the two dates is the choice; otherwise the period named
    // `period`, or "This Month" when the list has none of that name.
    void setSelectedPeriod(const std::string& period, bool isCustomRange, std::optional<base::Date> startDate,
        std::optional<base::Date> endDate);
    void doneButtonTapped() override;

    void didSelectDateRangeFrom(base::Date startDate, base::Date endDate) override;
    void didCancelDateRangeView() override;

    const std::string& selectedPeriod() const { return selectedPeriod_; }
    bool isCustomRange() const { return isCustomRange_; }

protected:
    int rowCount() const override;
    std::string rowText(int row) const override;
    bool isRowChosen(int row) const override;
    void didTapRow(int row) override;

private:
    std::vector<std::string> periodList_;
    std::string selectedPeriod_ = "This Month";
    std::optional<base::Date> selectedStartDate_;
    std::optional<base::Date> selectedEndDate_;
    bool isCustomRange_ = false;
    std::weak_ptr<SelectPeriodViewDelegate> delegate_;
};
