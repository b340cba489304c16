#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/base/NumberFormatter.h"
#include "platform/base/Status.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include "accounts/TransferDraft.h"
#include "accounts/screens/SelectAccountView.h"
#include "accounts/screens/TransferBooking.h"
#include "interface/keypads/VXDeciBoardViewDelegate.h"
#include "store/PurseAppModel.h"
#include "store/ReminderOffsets.h"
#include "store/RepeatType.h"

namespace ui {
class Button;
class Label;
}
class AppFrame;
class VXDeciBoardView;

// The popup that moves money from one account to another, once or on a repeating schedule: a
// table of From, To, Amount, Date, Recurring, (Recurring Until), Notification and Comments, each
// edited in a small popup over this one. Done books the transfer through the store as one unit:
// for a repetition its template, and the expense in the source and the income in the target,
// all in the category "Account Transfer", saved together or not at all. Between accounts of two
// currencies a row "Amount Received" asks for what arrives, in the target's currency, and each
// leg is booked in its own account's currency; such a transfer cannot repeat. The accounts are the
// records chosen, never looked up by name. Missing or contradictory input (an account deleted
// since it was chosen counts as missing), a balance the store's transfer check refuses, and a
// failed save each keep the popup open with a message. The checks and the booking are the
// TransferDraft's that Done fills, the same as the full-screen form's.
// Main thread; made with make(), then added by the caller over the window.
class AccountTransferView : public ui::View,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public SelectAccountViewDelegate,
                            public VXDeciBoardViewDelegate,
                            public TransferBookingForm {
public:
    static constexpr const char* kTransferCategory = TransferDraft::kTransferCategory;

    static std::shared_ptr<AccountTransferView> make(
        const ui::Rect& frame, std::weak_ptr<AppFrame> root, const ui::Rect& rectFrame);
    explicit AccountTransferView(const ui::Rect& frame);

    void doneButtonTapped();
    // Closes the sheet; while an amount or a comment is typed, asks first ("Discard what you typed?").
    void cancelButtonTapped();
    void closeDecimalPad();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // While the keypad is up, the amount row it types into; Enter and Space there, or the keys
    // moving off it, put the keypad away (keeping the amount).
    std::optional<ui::IndexPath> indexPathForRowTypedInto(ui::TableView& tableView) override;
    void endTypingIntoRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void didSelectAccount(const std::shared_ptr<AccountRecord>& account) override;
    void didAmountEntered(const base::Decimal& amount) override;
    void didDateSelected(std::optional<base::Date> date);
    // The chosen row of the repeat list: the stored text of a repeat type.
    void didSelectRecurringType(const std::string& type);
    void didSelectNotification(const std::string& notification);
    void didCommentsEntered(const std::string& comments);

    // The row titles in the order shown ("From", "To", "Amount", ...).
    std::vector<std::string> rowTitles() const;
    // The value a row shows now.
    std::string rowValue(int row) const;
    // The image name of the row's icon: the amount rows show the sign of their own currency.
    std::string rowIconName(int row) const;
    const std::shared_ptr<ui::TableView>& tableView_() const { return tableView_value_; }
    VXDeciBoardView* amountDecimalPad() const { return amountDecimalPad_.get(); }

    // The physical keyboard types into the amount as the keys come up the responder chain: digits
    // and the point open the amount keypad when it is closed and type on it (Backspace too), as
    // in the add popup. The keys (and their ring) go to the row typed into.
    bool typeIntoScreen(const std::string& text) override;
    bool handleOwnKey(const ui::KeyEvent& event) override;
    // Enter puts the amount keypad away while it shows, else is Done; Escape puts the keypad away
    // (keeping the amount), else is Cancel.
    bool performDefaultAction() override;
    bool performCancelAction() override;

    const base::Decimal& amount() const { return amount_; }
    const base::Date& date() const { return date_; }
    bool isForever() const { return isForever_; }
    const base::Decimal& receivedAmount() const { return receivedAmount_; }
    void setIsForever_(bool value) { isForever_ = value; }
    void setRecurring_until_(std::optional<base::Date> value) { recurring_until_ = std::move(value); }

private:
    std::shared_ptr<AccountRecord> fromAccount_;
    std::shared_ptr<AccountRecord> toAccount_;
    base::Decimal amount_;
    base::Decimal receivedAmount_; // in the target account's currency; used only between two currencies
    base::Date date_;
    RepeatType recurring_;
    bool isTransferRepeat_ = false;
    std::optional<base::Date> recurring_until_;
    bool isForever_ = true;
    std::string notification_ { ReminderOffsets::kNoReminder };
    std::string comments_;

protected:
    void layoutSubviews() override;

private:
    enum class Row { From, To, Amount, Received, Date, Recurring, RecurringUntil, Notification, Comments };
    // The rows shown now: Amount Received only between two currencies, Recurring Until only while
    // the transfer repeats.
    std::vector<Row> visibleRows() const;
    Row rowAt(int row) const;
    // Where `row` is shown now, if it is.
    std::optional<ui::IndexPath> indexPathOf(Row row) const;
    bool isCrossCurrency() const;
    void build();
    void setColors();
    void refreshFormatter();
    // Logs every row's title and value ("Transfer sheet shows: From [Home] To [Cash] ..."), for a
    // test of the real window to follow the sheet.
    void traceRows() const;
    void openInAnimation();
    void closeInAnimation();
    void showMessage(const std::string& message) override;
    // An alert that says the transfer was not saved, in the words of the failure's kind.
    void showFailure(const base::Status& failure) override;
    // The booking Done started went through: the sheet closes.
    void transferBooked() override;
    // Done shows "Saving…" and the sheet takes no input while the booking is under way.
    void showSaving(bool saving) override;
    // An action sheet of `options`, opening on `current`.
    void chooseFromList(const std::string& title, const std::vector<std::string>& options, const std::string& current,
        void (AccountTransferView::*chosen)(const std::string&));

    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::View> popupView_;
    std::shared_ptr<ui::View> navView_;
    std::shared_ptr<ui::Label> navLabel_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::Button> doneBtn_;
    std::shared_ptr<ui::TableView> tableView_value_;
    std::shared_ptr<VXDeciBoardView> amountDecimalPad_;

    std::weak_ptr<AppFrame> rootViewCtrl_;
    ui::Rect rectFrame_;
    // The popup's own formatter, in the source account's currency (the default account's while
    // no source is chosen, none while there is no account at all); the app's shared formatter is
    // never changed.
    std::shared_ptr<base::NumberFormatter> numFormatter_;
    // The target account's formatter, for the amount received.
    std::shared_ptr<base::NumberFormatter> receivedFormatter_;
    std::optional<Row> selectedRow_;
    bool closing_ = false;
    TransferBooking booking_; // the booking Done started
};
