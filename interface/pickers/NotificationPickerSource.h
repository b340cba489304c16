#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/PickerView.h"

#include "store/ReminderOffsets.h"

// The one-column picker of reminder texts that the reminder popup and the pushed reminder screen
// share: the rows (English texts, shown localised) and the chosen text, which a tap on a row
// replaces before didChooseNotification() lets the owner show it. The owner fills the rows and
// makes itself the picker's data source and delegate. Main thread.
class NotificationPickerSource : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    int numberOfComponentsInPickerView(ui::PickerView& picker) override;
    int pickerViewNumberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::optional<std::string> pickerViewTitleForRow(ui::PickerView& picker, int row, int component) override;
    void pickerViewDidSelectRow(ui::PickerView& picker, int row, int component) override;

    // The note under a chosen reminder: a calendar event will be made; none for no reminder.
    static std::string calendarNote(const std::string& notification);

protected:
    // Called after a tap on a row made its text the choice.
    virtual void didChooseNotification() = 0;

    std::vector<std::string> pickerViewSource_;
    std::string selectedNotification_ { ReminderOffsets::kNoReminder };
};
