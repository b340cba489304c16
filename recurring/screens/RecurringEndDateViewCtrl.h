#pragma once

#include <memory>
#include <optional>

#include "platform/base/Date.h"
#include "platform/ui/ViewController.h"

#include "recurring/screens/RecurringEndDateDelegate.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class DatePicker;
class Label;
}

// The "Select Date" screen on which the user chooses until when a repetition runs: a box with the
// chosen day (medium date style) and its weekday over a date picker, and a Forever button. "Back"
// reports the date chosen on the picker, unless it lies before the repetition's start (full date
// and time compared; equal is accepted), which an alert refuses and the screen stays; with no date
// chosen it reports nothing and leaves, so the end stays as it was. Forever reports no end without
// any check. Without a date handed in the screen starts on now. Views are built once, when the view
// loads. Main thread; made with std::make_shared, given setSelectedDate_ (optional), setStartDate_
// (optional) and setDelegate_ before it is pushed.
class RecurringEndDateViewCtrl : public ui::ViewController {
public:
    static constexpr int kDayLabelTag = 800;
    static constexpr int kDatePickerTag = 201;

    void setSelectedDate_(base::Date date) { selectedDate_ = date; }
    std::optional<base::Date> selectedDate() const { return selectedDate_; }
    void setStartDate_(base::Date date) { startDate_ = date; }
    void setDelegate_(std::weak_ptr<RecurringEndDateDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The back button's action: checks the chosen date against the start and reports it; leaves
    // without a report when no date was chosen.
    void saveSelectCategory();
    // The Forever button's action.
    void didSelectedForever();
    // Follows the date picker.
    void datePickerSelected();

    ui::Label* dateBtn_() const { return dateLabel_.get(); }
    ui::Label* dayLabel() const { return dayLabel_.get(); }
    ui::DatePicker* datePicker() const { return datePicker_.get(); }
    ui::Button* foreverButton() const { return foreverButton_.get(); }

private:
    void showDate();
    // Places the tablet's box, wheels and Forever in the page's width.
    void layoutPage();

    std::optional<base::Date> selectedDate_;
    std::optional<base::Date> startDate_;
    bool dateChosen_ = false; // the user turned the picker
    std::weak_ptr<RecurringEndDateDelegate> delegate_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::Label> dayLabel_;
    std::shared_ptr<ui::DatePicker> datePicker_;
    std::shared_ptr<ui::Button> foreverButton_;
    std::shared_ptr<ui::ActivityIndicatorView> activityIndicator_;
};
