#pragma once

#include <memory>
#include <string>

#include "platform/base/Date.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewController.h"

#include "recurring/screens/RepeatTypePickerRows.h"
#include "recurring/screens/SelectRepeatTypeDelegate.h"
#include "store/RepeatType.h"

namespace ui {
class ActivityIndicatorView;
class Label;
}

// The "Recurring Type" screen the recurring editors push: a box with the chosen repeat type in
// large type and, under it, the date it would next repeat from the start date, over a picker of
// the nine repeat types (shown localised). "Back" hands the chosen type to the delegate, which
// pops the screen: going back always counts as choosing. A current text that is no repeat type
// rests the picker on the first row and is reported unchanged until a row is picked. Views are
// built once, when the view loads. Main thread; made with std::make_shared, given
// setSelectedRepeatType_, setStartDate_ and setDelegate_ before it is pushed.
class SelectRepeatTypeViewCtrl : public ui::ViewController,
                                 public ui::PickerViewDataSource,
                                 public ui::PickerViewDelegate {
public:
    static constexpr int kDescLabelTag = 800;
    // How far the type label moves down while no description shows under it.
    static constexpr int kNoneLabelDrop = 23;

    void setSelectedRepeatType_(std::string type) { selectedRepeatType_ = std::move(type); }
    const std::string& selectedRepeatType() const { return selectedRepeatType_; }
    void setStartDate_(base::Date date) { startDate_ = date; }
    void setDelegate_(std::weak_ptr<SelectRepeatTypeDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The back button's action: reports the chosen type.
    void saveSelectCategory();

    int numberOfComponentsInPickerView(ui::PickerView& picker) override;
    int pickerViewNumberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::optional<std::string> pickerViewTitleForRow(ui::PickerView& picker, int row, int component) override;
    double pickerViewRowHeightForComponent(ui::PickerView& picker, int component) override;
    double pickerViewWidthForComponent(ui::PickerView& picker, int component) override;
    void pickerViewDidSelectRow(ui::PickerView& picker, int row, int component) override;

    ui::Label* repeatBtn_() const { return repeatLabel_.get(); }
    ui::Label* descLabel() const { return descLabel_.get(); }
    ui::PickerView* picker() const { return picker_.get(); }
    int recNoneYPt() const { return recNoneYPt_; }

private:
    void showSelection();

    std::string selectedRepeatType_ { RepeatType::None.text() };
    RepeatTypePickerRows repeatTypeArray_;
    base::Date startDate_;
    std::weak_ptr<SelectRepeatTypeDelegate> delegate_;
    std::shared_ptr<ui::Label> repeatLabel_;
    std::shared_ptr<ui::Label> descLabel_;
    std::shared_ptr<ui::PickerView> picker_;
    std::shared_ptr<ui::ActivityIndicatorView> activityIndicator_;
    int recNoneYPt_ = 0; // the type label's y as the factory placed it
};
