#pragma once

#include <memory>
#include <string>
#include <vector>

#include "interface/accounts/AccountPickerViewCtrl.h"
#include "interface/pickers/SelectDateViewDelegate.h"
#include "recurring/screens/RecurringEditorViewCtrl.h"
#include "store/PurseAppModel.h"

// "Edit": the fields of one repeating transfer (From, To, Amount, Date, Recurring, Recurring Until
// when it repeats, Notification, Comments) and a Delete row. Each field row pushes its picker;
// each answer is stored and saved at once (RecurringTransferEdit) and the screen comes back with
// the new value. Booked transfers never change: an edit shows in the occurrences booked after
// it; a new start or repetition re-anchors the series. The account pickers open on the side's
// own account and leave out the other side's. An amount that is not a number greater than 0 is
// refused with an alert and the amount screen stays. A save that fails is rolled back and said.
// Delete asks first, then removes the transfer and its calendar event in one save and leaves.
// Amounts show in the From account's currency, the one the transfer leaves. Main thread; made with std::make_shared,
// given setRootViewCtrl_ and setRecuAcTransfer_, then pushed.
class RecurringAccTransferEditViewCtrl : public RecurringEditorViewCtrl,
                                         public SelectAccountPickerViewDelegate,
                                         public SelectDateViewDelegate {
public:
    enum Row { From, To, Amount, Date, Recurring, RecurringUntil, Notification, Comments, RowCount };

    RecurringAccTransferEditViewCtrl();

    void setRecuAcTransfer_(std::shared_ptr<RecurringAccountTransfer> transfer)
    {
        recuAcTransfer_ = std::move(transfer);
    }

    // Leaves the screen: pops it.
    void close() override;

    void fromAccountDidSelected(const std::string& name) override;
    void toAccountDidSelected(const std::string& name) override;
    void dateDidSelected(base::Date date) override;

    const std::string& value(Row row) const { return rowValue(row); }
    std::vector<Row> shownRows() const { return shownRowsAs<Row>(); }
    const base::NumberFormatter& numFormatter() const { return formatter(); }

private:
    const std::shared_ptr<data::Object>& item() const override { return recuAcTransfer_; }
    std::vector<std::string> rowTitles() const override;
    void showOwnRows(const data::Object& transfer) override;
    void openOwnRow(int row) override;
    std::string reminderText() const override;
    std::shared_ptr<data::Object> amountAccount() const override;
    std::vector<std::shared_ptr<data::Object>> accounts() const override;
    std::string deleteAlertTitle() const override;
    base::Status storeAmount(const base::Decimal& amount) override;
    base::Status storeRepeatType(RepeatType repeatType) override;
    base::Status storeEndDate(std::optional<base::Date> endDate) override;
    base::Status storeNotification(const std::string& notification) override;
    base::Status storeComments(const std::string& comments) override;
    base::Status deleteItem() override;
    void openAccountPicker(Row side);
    void changeAccount(const char* key, const std::string& name);

    std::shared_ptr<RecurringAccountTransfer> recuAcTransfer_;
};
