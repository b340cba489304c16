#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/base/NumberFormatter.h"
#include "platform/base/Status.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "accounts/TransferDraft.h"
#include "accounts/screens/TransferBooking.h"
#include "interface/accounts/AccountPickerViewCtrl.h"
#include "interface/pickers/AmountViewCtrlDelegate.h"
#include "interface/pickers/CommentViewDelegate.h"
#include "interface/pickers/NotificationViewDelegate.h"
#include "interface/pickers/SelectDateViewDelegate.h"
#include "store/PurseAppModel.h"
#include "store/ReminderOffsets.h"
#include "store/RepeatType.h"

namespace ui {
class Button;
}
class AppFrame;

// Nothing in the app opens this screen; it is built and tested for a host that wants it.
// "Account Transfer" as a full screen: a table of the transfer's fields (From, To, Amount, Date,
// Recurring, Recurring Until while it repeats, Notification, Comments), each edited on a pushed
// screen or, for the repetition and its end, a choice over the screen; the Back button commits.
// Back on an untouched form just closes. Otherwise missing input (an account, the amount) and
// every other refusal (the same account twice, an end before the start, a balance the source
// cannot give, a failed save) keep the screen with a message; the message about missing input
// also offers to discard the transfer. Between accounts of two currencies a row "Amount
// Received" asks for what arrives, in the target's currency; each leg is booked in its own
// account's currency, and such a transfer cannot repeat. The account a picker opens on counts as
// chosen. The accounts are held as the records picked; the template and both legs are saved
// together through the store; the checks and the booking are the TransferDraft's that Back
// fills, the same as the popup's. Amounts are shown with a formatter of the screen's own in the
// source account's currency. Must sit in a navigation controller that is presented.
// Main thread; made with std::make_shared, given the root controller before it loads.
class AccountTransferViewCtrl : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public SelectAccountPickerViewDelegate,
                                public AmountViewCtrlDelegate,
                                public SelectDateViewDelegate,
                                public NotificationViewDelegate,
                                public CommentViewDelegate,
                                public TransferBookingForm {
public:
    static constexpr int kTableTag = 100;
    static constexpr double kRowHeight = 50;
    static constexpr const char* kTransferCategory = TransferDraft::kTransferCategory;
    enum Row { From, To, Amount, Received, Date, Recurring, RecurringUntil, Notification, Comments, RowCount };

    AccountTransferViewCtrl();
    ~AccountTransferViewCtrl() override;

    void setRootViewCtrl_(std::weak_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Back: books the transfer when everything is in order (see the class comment).
    void commitTransfer();
    void close();
    void updateView();

    // The field shown at a table row (Amount Received is left out between accounts of one
    // currency, Recurring Until while nothing repeats).
    Row rowAt(int row) const;

    void fromAccountDidSelected(const std::string& name) override;
    void toAccountDidSelected(const std::string& name) override;
    void amountDidEntered(const std::string& amount) override;
    void dateDidSelected(base::Date date) override;
    void repeatTypeDidSelected(const std::string& type);
    void recurringEndDateDidSelected(std::optional<base::Date> date);
    void didSelectNotification(const std::string& notification) override;
    void commentDidEntered(const std::string& comment) override;

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    bool isTransferRepeatForever() const { return isTransferRepeatForever_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

private:
    std::shared_ptr<AccountRecord> fromAccount_;
    std::shared_ptr<AccountRecord> toAccount_;
    std::string accountName_;
    std::vector<std::string> accountListArray_;
    base::Decimal transferAmount_;
    base::Decimal receivedAmount_; // in the target account's currency; used only between two currencies
    base::Date transferStartDate_;
    RepeatType transferRepeatType_;
    std::vector<std::string> repeatTypeArray_; // the stored texts, in display order
    bool isTransferRepeat_ = false;
    std::optional<base::Date> transferEndDate_;
    bool isTransferRepeatForever_ = true;
    std::string selectedNotification_ { ReminderOffsets::kNoReminder };
    std::string commentString_;
    std::string selectedAccountType_;
    std::shared_ptr<base::NumberFormatter> numFormatter_;
    std::shared_ptr<base::NumberFormatter> receivedFormatter_; // the target account's
    std::array<std::string, RowCount> tableRowTitle_;
    std::array<std::string, RowCount> tableRowValue_;
    std::shared_ptr<ui::TableView> tableView_;
    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::shared_ptr<ui::Button> backBtn_; // commits the transfer
    TransferBooking booking_; // the booking Back started

    std::shared_ptr<AccountTransferViewCtrl> self();
    std::vector<Row> visibleRows() const;
    bool isCrossCurrency() const;
    bool isUntouched() const;
    void refreshFormatter();
    void refreshAmountTexts();
    void showMessage(const std::string& message) override;
    // An alert that says the transfer was not saved, in the words of the failure's kind.
    void showFailure(const base::Status& failure) override;
    void showMissingInput(const std::string& message);
    // The booking Back started went through: the screen leaves.
    void transferBooked() override;
    // The screen takes no input while the booking is under way.
    void showSaving(bool saving) override;
    void showSelectAccount(const std::string& side);
    void push(const std::shared_ptr<ui::ViewController>& editor);
    void popToThis();
    void chooseRepeatType();
    void chooseEndDate();
    std::string dateText(base::Date date) const;

    bool editingReceived_ = false; // the amount screen now open edits the amount received
};
