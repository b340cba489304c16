#pragma once

#include <memory>

#include "platform/base/Date.h"
#include "platform/ui/ViewController.h"

#include "reports/screens/DateRangeViewDelegate.h"

namespace ui {
class DatePicker;
class Label;
}

class DateRangeRow;

// "Date Range": a start and an end date, each in a row that shows its date wheel at the foot of
// the screen when chosen (the start one at once). By the keys: each row and the wheel shown are
// stops; Up and Down step the row's date a day, Page Up and Page Down a month; nothing is typed;
// Enter is Done. Done hands both dates to the delegate as the wheels carry them (time of day
// included) unless the start lies after the end, which an alert refuses; Cancel, or the sheet
// going away any other way, tells the delegate it was cancelled. Shown inside a navigation
// controller of its own, presented by the opener, which dismisses it. Main thread; made with
// std::make_shared.
class DateRangeViewCtrl : public ui::ViewController {
public:
    void setDelegate(std::weak_ptr<DateRangeViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // Enter: Done.
    bool performDefaultAction() override;
    void updateView() { }

    void cancelModalView();
    void saveModalView();
    void startDatePickerSelected();
    void endDatePickerSelected();

    void setEndDate_(base::Date value) { endDate_ = std::move(value); }
    void setStartDate_(base::Date value) { startDate_ = std::move(value); }

private:
    base::Date startDate_;
    base::Date endDate_;
    std::shared_ptr<DateRangeRow> startRow_;
    std::shared_ptr<DateRangeRow> endRow_;
    std::shared_ptr<ui::Label> startField_; // the dates as the rows show them
    std::shared_ptr<ui::Label> endField_;
    std::shared_ptr<ui::DatePicker> startPicker_;
    std::shared_ptr<ui::DatePicker> endPicker_;

    void buildRows();
    // Shows the wheel of the start date (else of the end date) and hides the other.
    void showWheel(bool start);
    void showDate(DateRangeRow& row, ui::Label& field, const char* title, base::Date date);

    std::weak_ptr<DateRangeViewDelegate> delegate_;
    bool answered_ = false;
    bool built_ = false;
};
