#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include "store/PurseAppModel.h"

namespace ui {
class Button;
class Label;
}
class AppFrame;

// Told by the account switcher after it made the ticked account the app's default account.
class AccountSelectionViewDelegate {
public:
    virtual ~AccountSelectionViewDelegate() = default;
    virtual void didAccountSelected(const std::shared_ptr<AccountRecord>& account) = 0;
};

// The account switcher: a sheet rising from the bottom that lists every account by name, the
// shown one ticked. Tapping a row moves the tick; Done makes the ticked account the app's default
// account (one save, on a worker; a failure is shown and nobody is told) and, once it is saved,
// tells the delegate and closes; a tap on the dimmed area closes the sheet and changes nothing. Main thread; made with
// make(), then added to the window by the opener.
class AccountSelectionView : public ui::View,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public ui::GestureRecognizerDelegate {
public:
    static std::shared_ptr<AccountSelectionView> make(
        const ui::Rect& frame, std::weak_ptr<AppFrame> root, const std::shared_ptr<AccountRecord>& selectedAccount);
    explicit AccountSelectionView(const ui::Rect& frame);

    void setSelectionDelegate_(std::weak_ptr<AccountSelectionViewDelegate> delegate)
    {
        selectionDelegate_ = std::move(delegate);
    }
    void doneButtonTapped();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::IndexPath> indexPathForChosenRow(ui::TableView& tableView) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

    const std::shared_ptr<AccountRecord>& selectedAccount_() const { return selected_; }
    const std::shared_ptr<ui::TableView>& tableView_() const { return tableView_value_; }
    void closeInAnimation();
    // Enter is Done; Escape closes the sheet as a tap on the dimmed area does.
    bool performDefaultAction() override;
    bool performCancelAction() override;

protected:
    void layoutSubviews() override;

private:
    void setup();
    void openInAnimation();

    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::View> popupView_;
    std::shared_ptr<ui::Label> navLabel_;
    std::shared_ptr<ui::Button> doneButton_;
    std::shared_ptr<ui::TableView> tableView_value_;

    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::shared_ptr<AccountRecord> selected_;
    std::vector<std::shared_ptr<AccountRecord>> accountsArr_;
    std::weak_ptr<AccountSelectionViewDelegate> selectionDelegate_;
    bool closing_ = false;
    bool saving_ = false; // Done's save is under way: the sheet neither saves again nor closes
};
