#pragma once

#include <memory>

#include "platform/base/Date.h"

#include "interface/pickers/PushedPickerViewCtrl.h"
#include "interface/pickers/SelectDateViewDelegate.h"

namespace ui {
class DatePicker;
class Label;
}

// The date screen that older full-screen forms and the recurring editors push: a box with the
// chosen day in large type (medium date style) and its weekday, over a date picker. "Back" hands
// the date to the delegate (which pops the screen); until the picker moves it is the date given,
// time of day included. Views are built once, when the view loads. Main thread; made with
// std::make_shared, given setSelectedDate_ and setDelegate_ before it is pushed.
class SelectDateViewCtrl : public PushedPickerViewCtrl {
public:
    static constexpr int kDayLabelTag = 800;

    void setSelectedDate_(base::Date date) { selectedDate_ = date; }
    base::Date selectedDate_value() const { return selectedDate_; }
    void setDelegate_(std::weak_ptr<SelectDateViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void datePickerSelected();
    void saveSelectCategory();
    void cancelSelectCategory();
    void updateView() { }

    ui::Label* dateBtn_() const { return dateLabel_.get(); }
    ui::Label* dayLabel() const { return dayLabel_.get(); }
    ui::DatePicker* datePicker() const { return datePicker_.get(); }

private:
    void showDate();

    std::weak_ptr<SelectDateViewDelegate> delegate_;
    base::Date selectedDate_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::Label> dayLabel_;
    std::shared_ptr<ui::DatePicker> datePicker_;
};
