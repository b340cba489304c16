#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/base/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include "store/PurseAppModel.h"

namespace ui {
class Button;
class Label;
}

// Told by the single-account picker of the account the user chose.
class SelectAccountViewDelegate {
public:
    virtual ~SelectAccountViewDelegate() = default;
    virtual void didSelectAccount(const std::shared_ptr<AccountRecord>& account) = 0;
};

// The small "Select Account" popup with which a form picks one account: every account by name,
// the form's account ticked. Close (the only button until a row is tapped) tells nobody; after
// a tap only Done shows, and Done hands the ticked account to the delegate. Writes nothing.
// While it is open it follows the store (StoreEvents): an account another program deleted
// leaves the list, and when it was the ticked one nothing is ticked and Close shows again.
// Main thread; made with make(), then added by the caller over its window or popup.
class SelectAccountView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // A modal key scope while it shows. Enter presses the control the bottom bar shows: Done
    // once an account is ticked, else Close; the row the arrows moved to counts as ticked.
    // Escape closes.
    bool performDefaultAction() override;
    bool performCancelAction() override
    {
        cancelButtonTapped();
        return true;
    }
    static std::shared_ptr<SelectAccountView> make(
        const ui::Rect& frame, const ui::Rect& rectFrame, const std::shared_ptr<AccountRecord>& account);
    explicit SelectAccountView(const ui::Rect& frame);

    void setDelegate_(std::weak_ptr<SelectAccountViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Reads the accounts again; a ticked account that is gone is ticked no more.
    void updateView();
    void enableSaveBtn();
    void disableSaveBtn();
    void doneButtonTapped();
    void cancelButtonTapped();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::IndexPath> indexPathForChosenRow(ui::TableView& tableView) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<AccountRecord>& selectedAccount_() const { return selected_; }
    bool isDoneShown() const;

protected:
    void layoutSubviews() override;

private:
    void build();
    void openInAnimation();
    void closeInAnimation();

    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::View> popupView_;
    std::shared_ptr<ui::View> navView_;
    std::shared_ptr<ui::Label> navLbl_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> bottomCtrlView_;
    std::shared_ptr<ui::Button> doneView_;
    std::shared_ptr<ui::Button> closeView_;

    ui::Rect rectFrame_; // the tapped row, as given; the panel opens from there
    std::shared_ptr<AccountRecord> selected_;
    std::vector<std::shared_ptr<AccountRecord>> accountListArr_;
    std::weak_ptr<SelectAccountViewDelegate> delegate_;
    bool closing_ = false;
    base::NotificationCenter::Observation storeChanged_;
};
