#include "interface/pickers/NotificationPickerSource.h"

#include "platform/base/Localization.h"

#include "store/ReminderOffsets.h"

int NotificationPickerSource::numberOfComponentsInPickerView(ui::PickerView&)
{
    return 1;
}

int NotificationPickerSource::pickerViewNumberOfRowsInComponent(ui::PickerView&, int)
{
    return static_cast<int>(pickerViewSource_.size());
}

std::optional<std::string> NotificationPickerSource::pickerViewTitleForRow(ui::PickerView&, int row, int)
{
    if (row < 0 || row >= static_cast<int>(pickerViewSource_.size()))
        return std::nullopt;
    return base::L(pickerViewSource_[static_cast<std::size_t>(row)]);
}

void NotificationPickerSource::pickerViewDidSelectRow(ui::PickerView&, int row, int)
{
    if (row < 0 || row >= static_cast<int>(pickerViewSource_.size()))
        return;
    selectedNotification_ = pickerViewSource_[static_cast<std::size_t>(row)];
    didChooseNotification();
}

std::string NotificationPickerSource::calendarNote(const std::string& notification)
{
    if (ReminderOffsets::isNoReminder(notification))
        return {};
    return base::L("An Event will be added \n to your default calendar");
}
