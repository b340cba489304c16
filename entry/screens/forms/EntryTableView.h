#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/base/NumberFormatter.h"
#include "platform/base/Status.h"
#include "platform/ui/BackgroundSave.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include "entry/TransactionDraft.h"
#include "entry/screens/category/FrequentExpenseCategoryViewDelegate.h"
#include "entry/screens/category/FrequentIncomeCategoryViewDelegate.h"
#include "entry/screens/category/SelectAllCategoryDelegate.h"
#include "entry/screens/forms/EntryFormRows.h"
#include "entry/screens/popups/AmountViewDelegate.h"
#include "entry/screens/popups/CommentsViewDelegate.h"
#include "entry/screens/popups/VXDateSelectionViewDelegate.h"
#include "interface/pickers/NotificationViewDelegate.h"
#include "store/PurseAppModel.h"
#include "store/ReminderOffsets.h"
#include "store/RepeatType.h"

class AppFrame;
class AmountView;
class VXDateSelectionView;

// Told by an entry form whether its amount is above zero, after the amount popup closes; the
// screen then offers Done (yes) or Close (no).
class EntryTableViewDelegate {
public:
    virtual ~EntryTableViewDelegate() = default;
    virtual void hasAmount(bool hasAmount) = 0;
    // The user asked from one of the form's popups to save (Ctrl+S in the note): the screen saves
    // as its Done does.
    virtual void formDidAskToSave() { }
    // The save found the form's account deleted by another program and the user asked to choose
    // another: the screen opens its account chooser.
    virtual void formDidAskToChooseAccount() { }
};

// The form in which the user composes one new expense or income: a one-section table of six or
// seven rows (Amount, Category, Date, Recurring, Recurring Until while repeating, Notification,
// Comments). A tap on a row opens that row's popup over the window; its answer changes the form
// and reloads the table; nothing reaches the store before save(). ExpenseTableView and
// IncomeTableView are the two kinds; they differ in the categories they offer, the last used
// category they remember and the record they save.
//
// save() refuses an amount that is not above zero, saying so, and reports a failed save to the
// user; either way the form keeps what was typed. Main thread; made with std::make_shared, then
// setup().
class EntryTableView : public ui::View,
                       public ui::TableViewDataSource,
                       public ui::TableViewDelegate,
                       public AmountViewDelegate,
                       public VXDateSelectionViewDelegate,
                       public NotificationViewDelegate,
                       public CommentsViewDelegate,
                       public SelectAllCategoryDelegate,
                       public FrequentExpenseCategoryViewDelegate,
                       public FrequentIncomeCategoryViewDelegate {
public:
    // The height of a field row.
    static constexpr double kRowHeight = 50;
    // The room a popup that holds a form leaves around it and between it and the header above.
    static constexpr double kFormGap = 10;

    using Row = entryform::Row;

    bool isExpense() const { return isExpense_; }

    // Builds the table, sets the defaults: amount 0 (unless one is set), the default category,
    // now, no repetition, "Forever", no reminder, no comment; the frame's amount formatter; and
    // loads the rows once, with those values. A form hidden then loads them when showRows is
    // first called.
    void setup(const std::shared_ptr<AppFrame>& rootViewCtrl);
    // Gives the table its rows, the first time only (later changes reload it): a form coming into
    // sight calls it. Nothing before setup.
    void showRows();
    void setDefaultValues();
    // The last category saved from this kind of form; else the most used one; else the first
    // category of the store; else the empty text.
    std::string getDefaultCategory() const;
    RepeatType getDefaultRepeatType() const;

    void setNumFormatter_(const std::shared_ptr<base::NumberFormatter>& formatter);
    const base::Decimal& amount_() const { return amount_value_; }
    // Sets the amount and reloads the table.
    void setAmount(const base::Decimal& amount);
    const std::shared_ptr<ui::TableView>& tableView_() const { return tableView_value_; }

    // What the form holds, as a draft of a transaction into the account.
    TransactionDraft draft(const std::shared_ptr<AccountRecord>& account) const;
    // Saves the composed transaction into the account through its draft. Shows the draft's
    // refusal (false): an amount that is not above zero or a missing category in a message, a
    // repeat end before the date in the warning; a date more than TransactionDraft::kFarDays from
    // today is first asked about (false, and `confirmed` runs when the user answers Save, which
    // then saves without asking again until the date changes). Otherwise moves History's date to
    // now and starts the save (true): the draft is saved on a worker thread, which waits there
    // while another program holds the store's write lock, and `done` runs on the main thread once
    // it has ended, with the store's answer (ok when saved); a failed save is told to the user
    // first (another program holding the data past the store's bound, in words of its own). While
    // a save is under way (isSaving()) a second one is refused without a word. Whatever the
    // answer, the form keeps everything as typed.
    bool save(const std::shared_ptr<AccountRecord>& account, std::function<void()> confirmed = {},
        std::function<void(const base::Status& saved)> done = {});
    bool isSaving() const { return save_.isSaving(); }
    // How far from today, in days either way, a date is saved only after a question.
    static constexpr int kFarDays = TransactionDraft::kFarDays;

    // Opens the amount popup over the window (the Amount row's popup); nothing without a window.
    std::shared_ptr<AmountView> openAmountPopup();
    // The popups of the rows.
    void showAmountView(ui::TableView& tableView, const ui::IndexPath& indexPath);
    void showCategoryView(ui::TableView& tableView, const ui::IndexPath& indexPath);
    // Tells that the save found the account or the category deleted by another program, naming
    // it, and offers to choose another (its default button opens the chooser). The form keeps
    // what was typed.
    void offerAnotherChoice(const TransactionDraft::Outcome& refused);
    void showDateView(ui::TableView& tableView, const ui::IndexPath& indexPath);
    void showRecurringView(ui::TableView& tableView, const ui::IndexPath& indexPath);
    void showRecurringUntilView(ui::TableView& tableView, const ui::IndexPath& indexPath);
    void showNotificatioView(ui::TableView& tableView, const ui::IndexPath& indexPath);
    void showCommentsView(ui::TableView& tableView, const ui::IndexPath& indexPath);

    // The popups' answers.
    void didAmountEntered(const base::Decimal& amount) override;
    void didCancelButtonTapped() override;
    void didSelectCategory(const std::string& name, std::int64_t iconIdx) override;
    void didAllCategoryButtonTapped() override;
    void didDateSelected(base::Date date, bool isForever) override;
    void didSelectRecurringType(RepeatType recurringType);
    void didSelectNotification(const std::string& notification) override;
    void didCommentsEntered(const std::string& comments) override;
    void didCommentsCancelled() override { }
    // Tells the screen, which saves as its Done does.
    void didAskToSaveTransaction() override { askToSave(); }

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // What the form holds.
    const std::string& selectedCategory() const { return selectedCategory_; }
    std::int64_t selectedIconIdx() const { return selectedIconIdx_; }
    base::Date date() const { return date_; }
    RepeatType recurring() const { return recurring_; }
    bool isRepeat() const { return recurring_.repeats(); }
    bool isForever() const { return isForever_; }
    std::optional<base::Date> recurringUntil() const { return recurring_until_; }
    const std::string& notification() const { return notification_; }
    const std::string& comments() const { return comments_; }
    // Whether the user gave the form anything since its defaults: an amount, or an answer of a
    // row's popup.
    bool hasChanges() const { return hasChanges_ || !amount_value_.isZero(); }
    // The date popup opened last (Date or Recurring Until row).
    const std::shared_ptr<VXDateSelectionView>& dateSelectionView_() const { return dateSelectionView_value_; }
    // The detail text a row shows (empty for a row not shown).
    std::string detailText(Row row) const;
    // The accessibility identifiers of the rows start with this ("ExpenseTableView" ...).
    const std::string& identifierPrefix() const { return prefix_; }

    void layoutSubviews() override;

protected:
    explicit EntryTableView(bool isExpense);
    EntryTableView(bool isExpense, std::string identifierPrefix);

    // The form's one save at a time, off the window's thread; a kind of form that saves otherwise
    // (an edit) goes through it too.
    ui::BackgroundSave& backgroundSave() { return save_; }
    // Called after every answer of a popup that changed a value.
    virtual void didChangeValue() { }
    // A popup of the form asked to save: tells the form's delegate (formDidAskToSave).
    virtual void askToSave();
    // Puts the values of a stored transaction into the form.
    void loadValues(const base::Decimal& amount, const std::string& category, base::Date date, RepeatType recurringType,
        std::optional<base::Date> endDate, const std::string& notification, const std::string& comments);

    void setDelegate(std::weak_ptr<EntryTableViewDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    void askAboutFarDate(const std::string& question, std::function<void()> confirmed);
    std::shared_ptr<EntryTableView> self();
    void tellHasAmount();
    // After an answer that changed a value: remembers it, then didChangeValue().
    void noteChange();
    void openRow(Row row, int index);
    // Opens the date popup of the Date or the Recurring Until row at `index` on `date`.
    void openDatePopup(Row row, int index, base::Date date);
    ui::Rect anchorFor(int index) const;
    ui::View* host() const;

    const bool isExpense_;
    const std::string prefix_;
    std::shared_ptr<ui::TableView> tableView_value_;
    bool rowsShown_ = false; // whether the table was given its data source
    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::weak_ptr<EntryTableViewDelegate> delegate_;
    std::shared_ptr<base::NumberFormatter> numFormatter_;
    double bottomMargin_ = 0;
    bool isForever_ = true;
    bool farDateConfirmed_ = false; // the user said Save to the date now in the form
    bool hasChanges_ = false; // a popup's answer changed a value since the defaults
    ui::BackgroundSave save_; // one save at a time, off the window's thread
    std::optional<Row> selectedIndex_; // the row of the date popup opened last
    std::shared_ptr<VXDateSelectionView> dateSelectionView_value_;
    base::Decimal amount_value_;
    std::string selectedCategory_;
    std::int64_t selectedIconIdx_ = 0;
    base::Date date_;
    RepeatType recurring_;
    std::optional<base::Date> recurring_until_;
    std::string notification_ { ReminderOffsets::kNoReminder };
    std::string comments_;
};
