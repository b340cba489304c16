#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/base/NumberFormatter.h"
#include "platform/base/Status.h"
#include "platform/ui/BackgroundSave.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "entry/TransactionDraft.h"
#include "entry/screens/forms/EntryFormRows.h"
#include "interface/pickers/AmountViewCtrlDelegate.h"
#include "interface/pickers/CommentViewDelegate.h"
#include "interface/pickers/NotificationViewDelegate.h"
#include "interface/pickers/SelectDateViewDelegate.h"
#include "store/PurseAppModel.h"
#include "store/ReminderOffsets.h"
#include "store/RepeatType.h"

class AppFrame;

// Nothing in the app opens the screens built on this class; they are built and tested for a host
// that wants them.
// The older full-screen transaction screens, where every row pushes its own picker screen onto
// the navigation stack and the "Back" button ends the screen: a grouped table with the account,
// then Amount, Category, Date, Recurring, Recurring Until (while repeating), Notification and
// Comments, and, when editing, a Delete row. A picker's answer only changes the screen's values.
//
// "Back" saves through the screen's TransactionDraft, as the other forms do: a new transaction
// (nothing for an untouched amount of 0; a refusal or a failed save is told and the screen
// stays), without remembering its category or counting its use; an edited one in one save,
// including a move to another account. Delete asks first. The four
// screens NewExpenseViewCtrl, NewIncomeViewCtrl, ExpenseEditViewCtrl and IncomeEditViewCtrl are
// this class with their kind. Main thread; made with std::make_shared, given the root controller
// (and the row when editing), then shown inside a navigation controller.
class PushedTransactionViewCtrl : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public AmountViewCtrlDelegate,
                                  public SelectDateViewDelegate,
                                  public NotificationViewDelegate,
                                  public CommentViewDelegate {
public:
    // The rows of the transaction's values: the rows every transaction form shows.
    using Rows = entryform::Row;

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateView();

    // "Back": saves the new transaction, or writes the edit, and leaves.
    void backButtonTapped();
    // Leaves without saving (a new transaction only).
    void cancelNewTransaction();
    void applicationWillMinimize() { cancelNewTransaction(); }

    // The pickers' answers.
    void amountDidEntered(const std::string& amount) override;
    void dateDidSelected(base::Date date) override;
    void didSelectNotification(const std::string& notification) override;
    void commentDidEntered(const std::string& comment) override;
    void categoryDidSelected(const std::string& category);
    void repeatTypeDidSelected(RepeatType recurringType);
    void recurringEndDateDidSelected(base::Date date, bool isForever);
    void accountDidSelected(const std::shared_ptr<AccountRecord>& account);
    // Delete (editing only): asks, then deletes the row and leaves.
    void deleteTransaction();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // What the screen holds and shows.
    const std::shared_ptr<AccountRecord>& selectedAccount_() const { return selectedAccount_value_; }
    const base::Decimal& amount() const { return amount_; }
    const std::string& category() const { return category_; }
    base::Date date() const { return date_; }
    RepeatType recurringType() const { return recurringType_; }
    std::optional<base::Date> endDate() const { return endDate_; }
    const std::string& notification() const { return notification_; }
    const std::string& comments() const { return comments_; }
    std::string valueText(Rows row) const;
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    bool isExpense() const { return isExpense_; }

protected:
    PushedTransactionViewCtrl(bool isExpense, std::shared_ptr<data::Object> row);

private:
    std::shared_ptr<PushedTransactionViewCtrl> self();
    bool isEditing() const { return row_ != nullptr; }
    bool isRepeat() const { return recurringType_.repeats(); }
    void showField(Rows row);
    void popBack();
    void leave();
    // What the screen holds, as a draft of a new transaction or of the edit of the row.
    TransactionDraft draft() const;
    // Saves the draft on a worker, and runs `ended` on the main thread with whether the screen
    // may leave: true when saved or when there is nothing to store, false, with the refusal or
    // the failure told, keeps the screen.
    void save(std::function<void(bool saved)> ended);
    // Leaves after a save that ended, or stays with what was typed.
    void saveEnded(bool saved);
    // Leaves after the delete was saved, or says why it was not and stays.
    void deleteEnded(const base::Status& deleted);
    // Shows why the draft was not saved, if it was not; true when saved.
    static bool tellOutcome(const TransactionDraft::Outcome& saved, bool editing);

    const bool isExpense_;
    const std::shared_ptr<data::Object> row_;
    ui::BackgroundSave save_; // the save Back started, off the window's thread
    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<base::NumberFormatter> numFormatter_;
    std::shared_ptr<AccountRecord> selectedAccount_value_;
    base::Decimal amount_;
    std::string category_;
    base::Date date_;
    RepeatType recurringType_;
    std::optional<base::Date> endDate_;
    std::string notification_ { ReminderOffsets::kNoReminder };
    std::string comments_;
    bool calendarAccess_ = true;
};
