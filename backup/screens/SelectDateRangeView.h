#pragma once

#include <memory>
#include <optional>

#include "backup/screens/ExportChooserView.h"
#include "backup/screens/SelectDateRangeDelegate.h"

namespace ui {
class DatePicker;
}

// Chooses the first and the last day of a custom range: two date fields ("Start Date", "End
// Date"), the selected one outlined, and a date picker that sets the selected field. Done refuses
// a start later than the end (the full dates compare, time of day included) with an alert and
// stays open; equal dates are accepted.
class SelectDateRangeView : public ExportChooserView {
public:
    // A missing date starts at now.
    static std::shared_ptr<SelectDateRangeView> create(const ui::Rect& frame, const ui::Rect& rectFrame,
        std::optional<base::Date> startDate, std::optional<base::Date> endDate);
    SelectDateRangeView(const ui::Rect& frame, const ui::Rect& rectFrame, std::optional<base::Date> startDate,
        std::optional<base::Date> endDate);

    void setDelegate_(std::weak_ptr<SelectDateRangeDelegate> delegate) { delegate_ = std::move(delegate); }

    void startDateViewTapped();
    void endDateViewTapped();
    void datePickerValueChanged();
    void doneButtonTapped() override;
    // The keys start on the wheels, which set the date outlined; Enter is Done.
    ui::View* initiallyFocusedView() override;
    void cancelButtonTapped() override;

    bool isStartDateSelected() const { return isStartDateSelected_; }
    base::Date selectedStartDate() const { return selectedStartDate_; }
    base::Date selectedEndDate() const { return selectedEndDate_; }
    ui::DatePicker& datePicker() const { return *datePicker_; }

    void setRangeColors();

protected:
    int rowCount() const override { return 0; }
    std::string rowText(int) const override { return {}; }
    bool isRowChosen(int) const override { return false; }
    void didTapRow(int) override { }
    double contentHeight() const override;
    void layoutContent(double width) override;

private:
    void showDates();
    void markSelected();

    std::shared_ptr<ui::Button> startDateView_;
    std::shared_ptr<ui::Label> startTitleLabel_;
    std::shared_ptr<ui::Label> startDateLbl_;
    std::shared_ptr<ui::Button> endDateView_;
    std::shared_ptr<ui::Label> endTitleLabel_;
    std::shared_ptr<ui::Label> endDateLbl_;
    std::shared_ptr<ui::DatePicker> datePicker_;
    bool isStartDateSelected_ = true;
    base::Date selectedStartDate_;
    base::Date selectedEndDate_;
    std::weak_ptr<SelectDateRangeDelegate> delegate_;
};
