#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Decimal.h"
#include "platform/base/NumberFormatter.h"
#include "platform/base/Status.h"
#include "platform/ui/BackgroundSave.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "interface/pickers/AmountViewCtrlDelegate.h"
#include "interface/pickers/CommentViewDelegate.h"
#include "interface/pickers/NotificationViewDelegate.h"
#include "recurring/screens/RecurringEditSupport.h"
#include "recurring/screens/RecurringEndDateDelegate.h"
#include "recurring/screens/SelectRepeatTypeDelegate.h"
#include "store/PurseAppModel.h"
#include "store/RepeatType.h"
#include "store/StoredReferences.h"

class AppFrame;

// The screen "Edit" of one repeating item, as both recurring editors show it: a table of the
// item's field rows over a Delete row. This base loads the screen, fills and opens the rows every
// repeating item has (Amount, Date, Recurring, Recurring Until while it repeats, Notification,
// Comments), refuses a negative amount, keeps the item's amount for an emptied one (0) or one it
// cannot read, brings each answer back to
// the screen (or says why it was not saved) and asks before deleting. A subclass says where those
// rows stand among its own, fills and opens the rest, and stores each answer its own way. Amounts
// show in the currency of the item's own account (amountAccount), which need not be the default
// account's; without one, through a copy of the frame's formatter. Main thread; the subclass is
// made with std::make_shared.
class RecurringEditorViewCtrl : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public AmountViewCtrlDelegate,
                                public SelectRepeatTypeDelegate,
                                public RecurringEndDateDelegate,
                                public NotificationViewDelegate,
                                public CommentViewDelegate {
public:
    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Reads the item's values into the rows and reloads the table; does nothing without an item
    // or once it is deleted.
    void updateView();
    // Leaves the screen.
    virtual void close() = 0;
    // The Delete row: asks, then deletes and leaves.
    void deleteRecurringTrans();

    void amountDidEntered(const std::string& amount) override;
    // Choosing the stored repetition again changes nothing.
    void repeatTypeDidSelected(const std::string& repeatType) override;
    void recurringEndDateDidSelected(base::Date date, bool isForever) override;
    void didSelectNotification(const std::string& notification) override;
    void commentDidEntered(const std::string& comment) override;

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    bool isUpdated() const { return isUpdated_; }
    ui::TableView* tableView() const { return tableView_.get(); }

protected:
    // Where the rows every repeating item has stand in a subclass's row order, and how many rows
    // it has in all.
    struct SharedRows {
        int amount;
        int date;
        int recurring;
        int recurringUntil;
        int notification;
        int comments;
        int count;
    };

    explicit RecurringEditorViewCtrl(SharedRows rows);

    // The item being edited; may be empty.
    virtual const std::shared_ptr<data::Object>& item() const = 0;
    // The localised titles of all rows, in row order.
    virtual std::vector<std::string> rowTitles() const = 0;
    // Fills the values of the subclass's own rows from `item`, after the shared ones.
    virtual void showOwnRows(const data::Object& item) = 0;
    // Opens what the subclass's own row `row` opens (the Date row is the subclass's to open).
    virtual void openOwnRow(int row) = 0;
    // The Notification row's text; by default no reminder, or the alarm of the calendar event the
    // item keeps the identifier of.
    virtual std::string reminderText() const;
    // How a row's value is drawn; by default plain, with the arrow.
    virtual RecurringEditSupport::Accent accentOf(int) const { return RecurringEditSupport::Accent::No; }
    virtual RecurringEditSupport::Opens opensOf(int) const { return RecurringEditSupport::Opens::Picker; }
    // The account whose currency the item's amount is in; by default the item's "account".
    virtual std::shared_ptr<data::Object> amountAccount() const;
    // Every account the item books into; by default the item's "account".
    virtual std::vector<std::shared_ptr<data::Object>> accounts() const;
    // The title of the alert that asks before deleting.
    virtual std::string deleteAlertTitle() const = 0;

    // Each stores one answer in the item and saves, or rolls back and says why.
    [[nodiscard]] virtual base::Status storeAmount(const base::Decimal& amount) = 0;
    [[nodiscard]] virtual base::Status storeRepeatType(RepeatType repeatType) = 0;
    [[nodiscard]] virtual base::Status storeEndDate(std::optional<base::Date> endDate) = 0;
    [[nodiscard]] virtual base::Status storeNotification(const std::string& notification) = 0;
    [[nodiscard]] virtual base::Status storeComments(const std::string& comments) = 0;
    [[nodiscard]] virtual base::Status deleteItem() = 0;

    // Back to this screen with the new values, or the alert that the answer was not saved. An
    // account of the item that another program deleted is named (also once the app has folded the
    // delete in, and the item went with it), and so is a category another program deleted
    // (`missing`, as the edit found it); else the words are those of the failure's kind.
    void finish(const base::Status& status, const StoredReferences::Missing* missing = nullptr);
    // Runs `store` (a store*() of this screen, or another change of the item that saves) on a
    // worker, as the store's commit waits for the disk and for another program's lock, and then
    // `answered` on the window's thread with its answer; finish() by default. One change at a time:
    // a second one while one is under way is dropped, and the input given meanwhile waits for the
    // answer (ui::BackgroundSave). `store` may touch the item and missing_, no view.
    using Change = std::function<base::Status(RecurringEditorViewCtrl& screen)>;
    using Answer = std::function<void(RecurringEditorViewCtrl& screen, const base::Status& status)>;
    void storeInBackground(Change store, Answer answered = {});
    bool isSaving() const { return save_.isSaving(); }
    // Says why a change of the item was not saved, as finish() does.
    void showNotSaved(const base::Status& status, const StoredReferences::Missing* missing = nullptr) const;
    // What the last store*() found gone, for finish() when it is given nothing; a subclass whose
    // edit checks what it refers to fills it.
    StoredReferences::Missing missing_; // written by the change under way, read once it has answered
    // The accounts the screen showed the item in, kept so that one another program deleted is
    // still known, by name, once the app has folded the delete in (and the item went with it).
    std::vector<std::shared_ptr<data::Object>> shownAccounts_;
    // Pushes `next` on this screen's navigation stack, animated.
    void push(std::shared_ptr<ui::ViewController> next);
    // The rows the table shows, in order: all but Recurring Until while the item does not repeat.
    std::vector<int> shownRowIndexes() const;
    // The same, as the subclass's own row type.
    template <typename Row> std::vector<Row> shownRowsAs() const
    {
        std::vector<Row> rows;
        for (int row : shownRowIndexes())
            rows.push_back(static_cast<Row>(row));
        return rows;
    }
    const std::string& rowValue(int row) const { return tableRowValue_.at(static_cast<std::size_t>(row)); }
    void setRowValue(int row, std::string value)
    {
        tableRowValue_.at(static_cast<std::size_t>(row)) = std::move(value);
    }
    const base::NumberFormatter& formatter() const { return amountFormatter_; }

    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned

private:
    void open(int row);

    const SharedRows rows_;
    std::vector<std::string> tableRowTitle_;
    std::vector<std::string> tableRowValue_;
    // The item's account's formatter, else a copy of the frame's: the frame's own stays as it is.
    base::NumberFormatter amountFormatter_;
    bool isUpdated_ = false;
    std::shared_ptr<ui::TableView> tableView_;
    ui::BackgroundSave save_; // the change under way, off the window's thread
};
