#pragma once

#include <functional>
#include <memory>
#include <string>

#include "entry/screens/forms/EntryTableView.h"
#include "store/PurseAppModel.h"

// Told by an edit form that the user changed a value (the editor then offers Done) and that the
// Delete row was tapped (the editor passes it on; the opener confirms and deletes).
class EditTableViewDelegate {
public:
    virtual ~EditTableViewDelegate() = default;
    virtual void didAccountUpdated() = 0;
    virtual void didDeleteTapped() = 0;
    // The user asked from one of the form's popups to save (Ctrl+S in the note): the editor saves
    // as its Done does.
    virtual void formDidAskToSave() { }
};

// The form with which the user changes one stored expense or income: the rows of the entry form
// filled from the row (the reminder shown as its offset text, the repetition and its end from
// the row's template), and a second section with a "Delete" row. Every change is held in the
// form; nothing reaches the store before update(), which applies all of them in one save
// (TransactionEditControl). Cancel therefore leaves the row and its template as they were.
// EditExpenseTableView and EditIncomeTableView are the two kinds. Main thread; made with
// std::make_shared, then setup().
class EditTransactionTableView : public EntryTableView {
public:
    const std::shared_ptr<data::Object>& row() const { return row_; }
    const std::shared_ptr<AccountRecord>& selectedAccount_() const { return selectedAccount_value_; }
    void setSelectedAccount_(std::shared_ptr<AccountRecord> account) { selectedAccount_value_ = std::move(account); }

    // Writes every held change into the row and saves once, through the form's draft
    // (TransactionDraft with the row), on a worker (as EntryTableView::save does): true when the
    // save has started, and `ended` then runs on the main thread with whether it was saved. Shows
    // the draft's refusal (an amount not above zero, an end before the date, one side of a
    // transfer) and tells a failed save; false, or an answer that it was not saved, keeps the form
    // as it is. While a save is under way (isSaving()) a second one is refused without a word.
    bool update(std::function<void(bool saved)> ended);

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    explicit EditTransactionTableView(bool isExpense);

    void setup(const std::shared_ptr<AppFrame>& rootViewCtrl, const std::shared_ptr<data::Object>& row);
    void setEditDelegate(std::weak_ptr<EditTableViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void didChangeValue() override;
    void askToSave() override;

private:
    // Shows why the edit was not saved, if it was not; true when saved.
    static bool tellOutcome(const TransactionDraft::Outcome& saved);

    std::shared_ptr<data::Object> row_;
    std::shared_ptr<AccountRecord> selectedAccount_value_;
    std::weak_ptr<EditTableViewDelegate> delegate_;
};
