#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/PickerView.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Label;
}
class AppFrame;

// Told by the transfer account picker of the name chosen for one side of a transfer. The
// delegate takes the picker off the navigation stack.
class SelectAccountPickerViewDelegate {
public:
    virtual ~SelectAccountPickerViewDelegate() = default;
    virtual void fromAccountDidSelected(const std::string& name) = 0;
    virtual void toAccountDidSelected(const std::string& name) = 0;
};

// "Account Picker": a pushed screen that picks the account for one side of a transfer from a
// wheel of account names, leaving out the other side's account. It opens on the name it was
// given (the first name when that one is not on the wheel) and, when left through Back, reports
// the name shown: the one it opened on counts as chosen. With no name to offer it shows "No
// account exists to transfer" and Back just goes back. Main thread; made with std::make_shared,
// then the setters, then pushed.
class AccountPickerViewCtrl : public ui::ViewController,
                              public ui::PickerViewDataSource,
                              public ui::PickerViewDelegate {
public:
    static constexpr int kPickerTag = 100;

    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }
    void setDelegate_(std::weak_ptr<SelectAccountPickerViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setSelectedAccountType_(std::string type) { selectedAccountType_ = std::move(type); }
    void setExceptAccount_(std::optional<std::string> name) { exceptAccount_ = std::move(name); }
    void setSelectedAccountName_(std::string name) { selectedName_ = std::move(name); }

    void viewDidLoad() override;
    void getAccountList();
    // Back: reports the name shown, or goes back when there is none.
    void saveSelectCategory();
    void cancelSelectCategory();

    int numberOfComponentsInPickerView(ui::PickerView& picker) override;
    int pickerViewNumberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::optional<std::string> pickerViewTitleForRow(ui::PickerView& picker, int row, int component) override;
    void pickerViewDidSelectRow(ui::PickerView& picker, int row, int component) override;
    double pickerViewRowHeightForComponent(ui::PickerView& picker, int component) override;
    double pickerViewWidthForComponent(ui::PickerView& picker, int component) override;

    const std::vector<std::string>& accountListArr_() const { return accounts_; }
    const std::string& selectedAccountName() const { return selectedName_; }
    ui::Label* accountLbl_() const { return accountLabel_.get(); }
    ui::PickerView* picker() const { return picker_.get(); }

private:
    void buildWheel();

    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::weak_ptr<SelectAccountPickerViewDelegate> delegate_;
    std::string selectedAccountType_ = "FromAccount";
    std::optional<std::string> exceptAccount_;
    std::string selectedName_;
    std::vector<std::string> accounts_;
    std::shared_ptr<ui::View> box_;
    std::shared_ptr<ui::Label> accountLabel_;
    std::shared_ptr<ui::PickerView> picker_;
};
