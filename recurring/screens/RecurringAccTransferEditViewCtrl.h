#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/screens/AccountPickerViewCtrl.h"
#include "entry/AmountViewCtrlDelegate.h"
#include "entry/CommentViewDelegate.h"
#include "entry/NotificatonViewDelegate.h"
#include "entry/SelectDateViewDelegate.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "recurring/screens/ReccuringEndDateDelegate.h"
#include "recurring/screens/SelectRepeatTypeDelegate.h"
#include "store/PurseAppModel.h"

class AppFrame;

// "Edit": the fields of one repeating transfer (From, To, Amount, Date, Recurring, Recurring Until
// when it repeats, Notification, Comments) and a Delete row. Each field row pushes its picker;
// each answer is stored and saved at once (RecurringTransferEdit) and the screen comes back with
// the new value. Booked transfers never change: an edit shows in the occurrences booked after
// it; a new start or repetition re-anchors the series. The account pickers open on the side's
// own account and leave out the other side's. An amount that is not a number greater than 0 is
// refused with an alert and the amount screen stays. A save that fails is rolled back and said.
// Delete asks first, then removes the transfer and its calendar event in one save and leaves.
// Amounts show through a copy of the frame's formatter. Main thread; made with std::make_shared,
// given setRootViewCtrl_ and setRecuAcTransfer_, then pushed.
class RecurringAccTransferEditViewCtrl : public ui::ViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate,
                                         public SelectAccountPickerViewDelegate,
                                         public AmountViewCtrlDelegate,
                                         public SelectDateViewDelegate,
                                         public SelectRepeatTypeDelegate,
                                         public ReccuringEndDateDelegate,
                                         public NotificatonViewDelegate,
                                         public CommentViewDelegate {
public:
    enum Row { From, To, Amount, Date, Recurring, RecurringUntil, Notification, Comments, RowCount };

    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }
    void setRecuAcTransfer_(std::shared_ptr<RecurringAccountTransfer> transfer)
    {
        recuAcTransfer_ = std::move(transfer);
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateView();
    void close();
    void deleteRecurringTrans();

    void fromAccountDidSelected(const std::string& name) override;
    void toAccountDidSelected(const std::string& name) override;
    void amountDidEntered(const std::string& amount) override;
    void dateDidSelected(base::Date date) override;
    void repeatTypeDidSelected(const std::string& repeatType) override;
    void recurringEndDateDidSelected(base::Date date, bool isForever) override;
    void notificationDidSelected(const std::string& notification) override;
    void commentDidEntered(const std::string& comment) override;

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const std::string& value(Row row) const { return tableRowValue_.at(static_cast<std::size_t>(row)); }
    std::vector<Row> shownRows() const;
    bool isUpdated() const { return isUpdated_; }
    ui::TableView* tableView() const { return tableView_.get(); }
    const base::NumberFormatter& numFormatter() const { return numFormatter_; }

private:
    void open(Row row);
    void openAccountPicker(Row side);
    void finish(const base::Status& status);
    void changeAccount(const char* key, const std::string& name);
    std::string accountName(const char* key) const;
    std::string reminderText() const;

    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
    std::shared_ptr<RecurringAccountTransfer> recuAcTransfer_;
    std::vector<std::string> tableRowTitle_;
    std::vector<std::string> tableRowValue_ = std::vector<std::string>(RowCount);
    base::NumberFormatter numFormatter_; // a copy: the frame's own stays as it is
    bool isUpdated_ = false;
    std::shared_ptr<ui::TableView> tableView_;
};
