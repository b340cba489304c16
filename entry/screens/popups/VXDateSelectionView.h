#pragma once

#include <memory>
#include <string>

#include "platform/base/Date.h"

#include "entry/screens/popups/VXDateSelectionViewDelegate.h"
#include "interface/popups/PopupFrameView.h"

namespace ui {
class Control;
class DatePicker;
}

// The date and time popup of the forms' Date and Recurring Until rows, in the shared popup frame:
// a date tile and a time tile (controls: a click, or Space or Enter on the one focused, makes it
// the active one, which sets the picker's mode; the other is dimmed), a
// picker, and on the Recurring Until row a "Forever" button that chooses no end. Done reports the
// date and the Forever choice; every change of the picker or the tiles clears Forever; Close
// reports nothing. Nothing here touches the store. Its views come from the interface file
// "VXDateSelectionView" (see PopupFrameView). Main thread; made with create() and added to the
// window by the opener.
class VXDateSelectionView : public PopupFrameView {
public:
    // The popup, built and already opening; the date starts at now until setDate. `cellRect` is
    // the tapped row's rectangle; the panel's place does not depend on it.
    static std::shared_ptr<VXDateSelectionView> create(
        const ui::Rect& frame, const ui::Rect& cellRect, bool showForever);

    void setDelegate_(std::weak_ptr<VXDateSelectionViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setDate(base::Date date);

    // Actions of the controls.
    void datePickerValueChanged();
    void saveButtonTapped();
    void cancelButonTapped();
    void foreverButtonTapped();
    void dateViewTapped();
    void timeViewTapped();

    void setColors();

    ui::DatePicker& datePicker_() const { return *datePicker_value_; }
    base::Date selectedDate() const { return selectedDate_; }
    bool isForEver() const { return isForEver_; }
    bool isTimeActive() const { return dateType_; }
    std::string dateText() const;
    std::string timeText() const;
    bool showsForever() const;

    VXDateSelectionView(const ui::Rect& frame, const ui::Rect& cellRect, bool showForever);

protected:
    void doneTapped() override { saveButtonTapped(); }
    void cancelTapped() override { cancelButonTapped(); }
    double contentHeight(double width) const override;
    void layoutContent(const ui::Rect& content) override;

private:
    void showSelectedDate();
    void setForeverLook(bool chosen);
    void activateTile(bool time);
    void showTileColors();

    std::shared_ptr<ui::Control> dateView_; // the tiles are controls: clicked, or Tab stops pressed by keys
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::Label> dateValLabel_;
    std::shared_ptr<ui::Control> timeView_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> timeValLabel_;
    std::shared_ptr<ui::Button> foreverBtn_;
    std::shared_ptr<ui::View> datePickerView_; // tile around the picker
    std::shared_ptr<ui::DatePicker> datePicker_value_;

    base::Date selectedDate_;
    const ui::Rect cellRect_;
    bool dateType_ = false; // false: the date tile is active; true: the time tile
    bool isForEver_ = false;
    std::weak_ptr<VXDateSelectionViewDelegate> delegate_;
};
