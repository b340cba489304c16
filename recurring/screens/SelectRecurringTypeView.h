#pragma once

#include <memory>
#include <string>

#include "platform/base/Date.h"
#include "platform/ui/PickerView.h"

#include "interface/popups/PopupFrameView.h"
#include "recurring/screens/RepeatTypePickerRows.h"
#include "recurring/screens/SelectRecurringTypeDelegate.h"

namespace ui {
class Label;
}

// The "Recurring Type" popup of the entry forms and the transfer popup, in the entry popups'
// shared frame: a tile with the chosen repeat type and the date it would next repeat from the
// start date, over a one-column picker of the nine repeat types (shown localised; the value
// passed around is the stored English text). Done reports the chosen type once and closes; Close
// reports nothing. A current text that is no repeat type rests the picker on the first row and is
// reported unchanged until a row is picked. Main thread; made with create(), given setDelegate_
// and added to the window by the opener; it removes itself when it has closed.
class SelectRecurringTypeView : public PopupFrameView, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    // The popup, built, coloured and already opening. `rectFrame` is where the opener's row sits
    // (window coordinates); it is kept for the opener's use.
    static std::shared_ptr<SelectRecurringTypeView> create(
        const ui::Rect& frame, const ui::Rect& rectFrame, const std::string& selectedRepeatType, base::Date startDate);

    SelectRecurringTypeView(
        const ui::Rect& frame, const ui::Rect& rectFrame, const std::string& selectedRepeatType, base::Date startDate);

    void setDelegate_(std::weak_ptr<SelectRecurringTypeDelegate> delegate) { delegate_ = std::move(delegate); }

    void doneButtonTapped();
    void cancelButtonTapped();
    void setColors();
    void setDefaultLabel();

    const std::string& selectedRecurringType() const { return selectedRecurringType_; }
    const ui::Rect& rectFrame() const { return rectFrame_; }
    ui::Label& repeatLbl() const { return *repeatLbl_; }
    ui::Label& dateLbl() const { return *dateLbl_; }
    ui::PickerView& pickerView() const { return *pickerView_; }

    int numberOfComponentsInPickerView(ui::PickerView& picker) override;
    int pickerViewNumberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::optional<std::string> pickerViewTitleForRow(ui::PickerView& picker, int row, int component) override;
    double pickerViewRowHeightForComponent(ui::PickerView& picker, int component) override;
    double pickerViewWidthForComponent(ui::PickerView& picker, int component) override;
    void pickerViewDidSelectRow(ui::PickerView& picker, int row, int component) override;

protected:
    void doneTapped() override { doneButtonTapped(); }
    void cancelTapped() override { cancelButtonTapped(); }
    double contentHeight(double width) const override;
    void layoutContent(const ui::Rect& content) override;

private:
    // Places the type label high when a date line follows it, lower when none does.
    void placeTypeLabel();

    std::shared_ptr<ui::View> repeatBgView_; // tile of the chosen type
    std::shared_ptr<ui::Label> repeatLbl_;
    std::shared_ptr<ui::Label> dateLbl_;
    std::shared_ptr<ui::View> datepickerView_;
    std::shared_ptr<ui::PickerView> pickerView_;

    const ui::Rect rectFrame_;
    const base::Date startDate_;
    const RepeatTypePickerRows recurringTypeArr_;
    std::string selectedRecurringType_;
    bool answered_ = false;
    std::weak_ptr<SelectRecurringTypeDelegate> delegate_;
};
