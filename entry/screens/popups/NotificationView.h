#pragma once

#include <memory>
#include <string>
#include <vector>

#include "interface/pickers/NotificationPickerSource.h"
#include "interface/pickers/NotificationViewDelegate.h"
#include "interface/popups/PopupFrameView.h"

// The reminder popup of the forms' Notification row, in the shared popup frame: a tile with the
// chosen reminder text and a note that a calendar event will be made, over a one-column picker
// of the reminder texts (ReminderOffsets::choices: no reminder, "5 minutes before" ... "1 week
// before"). The value passed around is always the English text; rows are shown localised. A
// current no reminder opens on
// "10 minutes before"; a text outside the list rests on the first row and is reported unchanged
// until the user picks a row. Done reports the chosen text; Close reports nothing. Its views come
// from the interface file "NotificationView" (see PopupFrameView). Main thread; made with create()
// and added to the window by the opener.
class NotificationView : public PopupFrameView, public NotificationPickerSource {
public:
    static std::shared_ptr<NotificationView> create(
        const ui::Rect& frame, const ui::Rect& rectFrame, const std::string& selectedNotification);

    // The eleven reminder texts, in row order.
    static std::vector<std::string> getNotificationList();

    void setDelegate_(std::weak_ptr<NotificationViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void setDefaultLabel();
    void doneButtonTapped();
    void cancelButtonTapped();
    void setColors();

    const std::string& selectedNotification() const { return selectedNotification_; }
    std::string timeText() const;
    std::string warningText() const;
    ui::PickerView& pickerView() const { return *pickerView_; }

    NotificationView(const ui::Rect& frame, const ui::Rect& rectFrame, const std::string& selectedNotification);

protected:
    void doneTapped() override { doneButtonTapped(); }
    void cancelTapped() override { cancelButtonTapped(); }
    double contentHeight(double width) const override;
    void layoutContent(const ui::Rect& content) override;
    // A picked row is a choice to report.
    void didChooseNotification() override;

private:
    std::shared_ptr<ui::View> notifBgView_; // tile of the chosen text
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> warningLabel_;
    std::shared_ptr<ui::View> pickerContainerView_;
    std::shared_ptr<ui::PickerView> pickerView_;

    const ui::Rect rectFrame_;
    std::weak_ptr<NotificationViewDelegate> delegate_;
};
