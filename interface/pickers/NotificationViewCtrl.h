#pragma once

#include <memory>
#include <string>
#include <vector>

#include "interface/pickers/NotificationPickerSource.h"
#include "interface/pickers/NotificationViewDelegate.h"
#include "interface/pickers/PushedPickerViewCtrl.h"

namespace ui {
class Label;
}

// The reminder screen that older entry and edit screens push: a tile with the chosen reminder
// text in large type and the calendar note, over a picker of the reminder texts. A current text
// outside the list is offered as an extra first row. "Back" hands the choice to the delegate
// (which pops the screen). Views are built once, when the view loads. Main thread; made with
// std::make_shared, given setSelectedNotification_ and setDelegate_ before it is pushed.
class NotificationViewCtrl : public PushedPickerViewCtrl, public NotificationPickerSource {
public:
    static constexpr int kPickerTag = 100;
    static constexpr int kBigLabelTag = 800;
    static constexpr int kNoteLabelTag = 801;
    // How far the big label moves down while no note shows under it.
    static constexpr int kNoneLabelDrop = 23;

    void setSelectedNotification_(std::string text) { selectedNotification_ = std::move(text); }
    const std::string& selectedNotification_value() const { return selectedNotification_; }
    void setDelegate_(std::weak_ptr<NotificationViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void saveBtnPresed();
    void cancelBtnPresed();
    void updateView() { }

    const std::vector<std::string>& rows() const { return pickerViewSource_; }
    ui::PickerView* picker() const { return picker_.get(); }
    ui::Label* bigLabel() const { return bigLabel_.get(); }
    ui::Label* noteLabel() const { return noteLabel_.get(); }
    int recNoneYPt() const { return recNoneYPt_; }

protected:
    void didChooseNotification() override { showSelection(); }

private:
    void showSelection();

    std::weak_ptr<NotificationViewDelegate> delegate_;
    std::shared_ptr<ui::Label> bigLabel_;
    std::shared_ptr<ui::Label> noteLabel_;
    std::shared_ptr<ui::PickerView> picker_;
    int recNoneYPt_ = 0; // the big label's y as the factory placed it
};
