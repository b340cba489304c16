#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "interface/categories/SelectExpCatViewDelegate.h"
#include "interface/categories/SelectIncCatViewDelegate.h"
#include "recurring/screens/RecurringEditorViewCtrl.h"
#include "store/PurseAppModel.h"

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
// its occurrences after now and its event in one save and leaves. Amounts show in the currency of
// the template's own account. Main thread; made with std::make_shared, given
// setRootViewCtrl_ and setRecurringTransRec_, then pushed (a phone) or presented in a navigation
// controller (a tablet).
class RecurringTransEditViewCtrl : public RecurringEditorViewCtrl,
                                   public SelectIncCatViewDelegate,
                                   public SelectExpCatViewDelegate {
public:
    enum Row { Amount, Category, Date, Recurring, RecurringUntil, Notification, Comments, RowCount };

    RecurringTransEditViewCtrl();

    void setRecurringTransRec_(std::shared_ptr<RecurringTransactions> recurring)
    {
        recurringTransRec_ = std::move(recurring);
    }

    // Run when the screen leaves through close(), for a list that stays on screen under a sheet.
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    // Leaves the screen: pops it, or dismisses it when it was presented.
    void close() override;

    // The category lists report the ticked name as they are left.
    void incomeCategoryDidSelected(const std::string& category) override;
    void expenseCategoryDidSelected(const std::string& category) override;

    // The shown value of a field.
    const std::string& value(Row row) const { return rowValue(row); }
    // The fields the table shows, in order (Recurring Until only while the template repeats).
    std::vector<Row> shownRows() const { return shownRowsAs<Row>(); }
    const base::NumberFormatter& amountFormatter() const { return formatter(); }

private:
    const std::shared_ptr<data::Object>& item() const override { return recurringTransRec_; }
    std::vector<std::string> rowTitles() const override;
    void showOwnRows(const data::Object& item) override;
    void openOwnRow(int row) override;
    RecurringEditSupport::Accent accentOf(int row) const override;
    RecurringEditSupport::Opens opensOf(int row) const override;
    std::string deleteAlertTitle() const override { return ""; }
    base::Status storeAmount(const base::Decimal& amount) override;
    base::Status storeRepeatType(RepeatType repeatType) override;
    base::Status storeEndDate(std::optional<base::Date> endDate) override;
    base::Status storeNotification(const std::string& notification) override;
    base::Status storeComments(const std::string& comments) override;
    base::Status deleteItem() override;
    void storeCategory(const std::string& category);

    std::shared_ptr<RecurringTransactions> recurringTransRec_;
    std::function<void()> closeHandler_;
};
