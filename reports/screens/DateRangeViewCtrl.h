#pragma once

#include <memory>

#include "platform/base/Date.h"
#include "platform/ui/ViewController.h"

#include "reports/screens/DateRangeViewDelegate.h"

namespace ui {
class DatePicker;
class TextField;
}

// "Date Range": a start and an end date, each in a row whose field opens a date wheel (the start
// one at once). Done hands both dates to the delegate as the wheels carry them (time of day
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
    void updateView() { }

    void cancelModalView();
    void saveModalView();
    void startDatePickerSelected();
    void endDatePickerSelected();

    static constexpr int kStartFieldTag = 700;
    static constexpr int kEndFieldTag = 701;

    void setEndDate_(base::Date value) { endDate_ = std::move(value); }
    void setStartDate_(base::Date value) { startDate_ = std::move(value); }

private:
    base::Date startDate_;
    base::Date endDate_;
    std::shared_ptr<ui::TextField> startField_;
    std::shared_ptr<ui::TextField> endField_;
    std::shared_ptr<ui::DatePicker> startPicker_;
    std::shared_ptr<ui::DatePicker> endPicker_;

    void buildRows();

    std::weak_ptr<DateRangeViewDelegate> delegate_;
    bool answered_ = false;
    bool built_ = false;
};
