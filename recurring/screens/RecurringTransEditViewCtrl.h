#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "entry/AmountViewCtrlDelegate.h"
#include "entry/CommentViewDelegate.h"
#include "entry/NotificatonViewDelegate.h"
#include "entry/SelectExpCatViewDelegate.h"
#include "entry/SelectIncCatViewDelegate.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "recurring/screens/ReccuringEndDateDelegate.h"
#include "recurring/screens/SelectRepeatTypeDelegate.h"
#include "store/PurseAppModel.h"

class AppFrame;

// "Edit": the fields of one repeating income or expense template (Amount, Category, Date,
// Recurring, Recurring Until when it repeats, Notification, Comments) and a Delete row. Each
// field row but Date pushes its picker; each answer is stored and saved at once
// (RecurringTemplateEdit) and the screen comes back with the new value:
// - amount, category and comments change the occurrences to come without moving their dates;
// - a new repetition re-anchors the series at its next occurrence after now;
// - a new end date drops the occurrences after it (Forever keeps everything);
// - a new reminder replaces the template's calendar event.
// An amount that is not a number greater than 0 is refused with an alert and the amount screen
// stays. A save that fails is rolled back and said. Delete asks first, then removes the template,
// its occurrences after now and its event in one save and leaves. Amounts show in the frame's
// currency through a copy of its formatter. Main thread; made with std::make_shared, given
// setRootViewCtrl_ and setRecurringTransRec_, then pushed (a phone) or presented in a navigation
// controller (a tablet).
class RecurringTransEditViewCtrl : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public AmountViewCtrlDelegate,
                                   public SelectIncCatViewDelegate,
                                   public SelectExpCatViewDelegate,
                                   public SelectRepeatTypeDelegate,
                                   public ReccuringEndDateDelegate,
                                   public NotificatonViewDelegate,
                                   public CommentViewDelegate {
public:
    enum Row { Amount, Category, Date, Recurring, RecurringUntil, Notification, Comments, RowCount };

    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }
    void setRecurringTransRec_(std::shared_ptr<RecurringTransactions> recurring)
    {
        recurringTransRec_ = std::move(recurring);
    }

    // Run when the screen leaves through close(), for a list that stays on screen under a sheet.
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Reads the template's values into the rows and reloads the table.
    void updateView();
    // Leaves the screen: pops it, or dismisses it when it was presented.
    void close();
    // The Delete row: asks, then deletes.
    void deleteRecurringTrans();

    void amountDidEntered(const std::string& amount) override;
    // The category lists report the ticked name as they are left.
    void incomeCategoryDidSelected(const std::string& category) override;
    void expenseCategoryDidSelected(const std::string& category) override;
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

    // The shown value of a field.
    const std::string& value(Row row) const { return tableRowValue_.at(static_cast<std::size_t>(row)); }
    // The fields the table shows, in order (Recurring Until only while the template repeats).
    std::vector<Row> shownRows() const;
    bool isUpdated() const { return isUpdated_; }
    ui::TableView* tableView() const { return tableView_.get(); }
    const base::NumberFormatter& amountFormatter() const { return amountFormatter_; }

private:
    void open(Row row);
    // Stores the outcome of an edit: back to this screen with the new values, or the alert.
    void finish(const base::Status& status);
    std::string reminderText() const;
    void storeCategory(const std::string& category);

    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned
    std::shared_ptr<RecurringTransactions> recurringTransRec_;
    std::vector<std::string> tableRowTitle_;
    std::vector<std::string> tableRowValue_ = std::vector<std::string>(RowCount);
    base::NumberFormatter amountFormatter_; // a copy: the frame's own stays as it is
    bool isUpdated_ = false;
    std::function<void()> closeHandler_;
    std::shared_ptr<ui::TableView> tableView_;
};
