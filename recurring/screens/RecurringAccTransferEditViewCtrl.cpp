#include "recurring/screens/RecurringAccTransferEditViewCtrl.h"

#include "platform/base/Localization.h"

#include "interface/ParentViewRefresher.h"
#include "interface/pickers/SelectDateViewCtrl.h"
#include "recurring/RecurringTransferEdit.h"
#include "recurring/screens/RecurringScreenStyle.h"
#include "store/AccountManager.h"
#include "store/ReminderOffsets.h"

RecurringAccTransferEditViewCtrl::RecurringAccTransferEditViewCtrl()
    : RecurringEditorViewCtrl({ Amount, Date, Recurring, RecurringUntil, Notification, Comments, RowCount })
{
}

std::vector<std::string> RecurringAccTransferEditViewCtrl::rowTitles() const
{
    return { base::L("From"), base::L("To"), base::L("Amount"), base::L("Date"), base::L("Recurring"),
        base::L("Recurring Until"), base::L("Notification"), base::L("Comments") };
}

void RecurringAccTransferEditViewCtrl::showOwnRows(const data::Object& transfer)
{
    auto from = transfer.object("fromAccount");
    auto to = transfer.object("toAccount");
    setRowValue(From, from ? from->text("name") : "");
    setRowValue(To, to ? to->text("name") : "");
}

std::string RecurringAccTransferEditViewCtrl::reminderText() const
{
    // A reminder chosen here is stored as its text; one made by the transfer popup is a calendar
    // event, shown by its alarm.
    auto notification = recuAcTransfer_->text("notification");
    if (ReminderOffsets::durationForNotification(notification) != 0)
        return notification;
    return RecurringEditorViewCtrl::reminderText();
}

std::shared_ptr<data::Object> RecurringAccTransferEditViewCtrl::amountAccount() const
{
    return recuAcTransfer_ ? recuAcTransfer_->object("fromAccount") : nullptr;
}

std::vector<std::shared_ptr<data::Object>> RecurringAccTransferEditViewCtrl::accounts() const
{
    if (!recuAcTransfer_)
        return {};
    return { recuAcTransfer_->object("fromAccount"), recuAcTransfer_->object("toAccount") };
}

void RecurringAccTransferEditViewCtrl::close()
{
    ParentViewRefresher::refresh(presentingViewController());
    RecurringScreenStyle::popBack(*this);
}

std::string RecurringAccTransferEditViewCtrl::deleteAlertTitle() const
{
    return base::L("Alert");
}

base::Status RecurringAccTransferEditViewCtrl::deleteItem()
{
    return RecurringTransferEdit().deleteTransfer(recuAcTransfer_);
}

void RecurringAccTransferEditViewCtrl::changeAccount(const char* key, const std::string& name)
{
    auto account = AccountManager().getAccountForAccountName(name);
    if (!account) {
        RecurringEditSupport::returnTo(*this);
        return;
    }
    const std::string field = key;
    storeInBackground([field, account](RecurringEditorViewCtrl& self) {
        auto& screen = static_cast<RecurringAccTransferEditViewCtrl&>(self);
        return RecurringTransferEdit().update(
            screen.recuAcTransfer_, [&](RecurringAccountTransfer& transfer) { transfer.setValue(field, account); });
    });
}

void RecurringAccTransferEditViewCtrl::fromAccountDidSelected(const std::string& name)
{
    changeAccount("fromAccount", name);
}

void RecurringAccTransferEditViewCtrl::toAccountDidSelected(const std::string& name)
{
    changeAccount("toAccount", name);
}

void RecurringAccTransferEditViewCtrl::dateDidSelected(base::Date date)
{
    storeInBackground([date](RecurringEditorViewCtrl& self) {
        return RecurringTransferEdit().changeStartDate(
            static_cast<RecurringAccTransferEditViewCtrl&>(self).recuAcTransfer_, date);
    });
}

base::Status RecurringAccTransferEditViewCtrl::storeAmount(const base::Decimal& amount)
{
    return RecurringTransferEdit().update(
        recuAcTransfer_, [&](RecurringAccountTransfer& transfer) { transfer.setValue("amount", amount); });
}

base::Status RecurringAccTransferEditViewCtrl::storeRepeatType(RepeatType repeatType)
{
    return RecurringTransferEdit().changeRepeatType(recuAcTransfer_, repeatType);
}

base::Status RecurringAccTransferEditViewCtrl::storeEndDate(std::optional<base::Date> endDate)
{
    return RecurringTransferEdit().changeEndDate(recuAcTransfer_, endDate);
}

base::Status RecurringAccTransferEditViewCtrl::storeNotification(const std::string& notification)
{
    return RecurringTransferEdit().update(
        recuAcTransfer_, [&](RecurringAccountTransfer& transfer) { transfer.setValue("notification", notification); });
}

base::Status RecurringAccTransferEditViewCtrl::storeComments(const std::string& comments)
{
    return RecurringTransferEdit().update(
        recuAcTransfer_, [&](RecurringAccountTransfer& transfer) { transfer.setValue("comments", comments); });
}

void RecurringAccTransferEditViewCtrl::openAccountPicker(Row side)
{
    auto self = std::static_pointer_cast<RecurringAccTransferEditViewCtrl>(sharedController());
    auto picker = std::make_shared<AccountPickerViewCtrl>();
    picker->setRootViewCtrl_(rootViewCtrl_);
    picker->setDelegate_(std::weak_ptr<SelectAccountPickerViewDelegate>(self));
    // The picker opens on the side's own account, so going back without turning it changes nothing.
    picker->setSelectedAccountName_(value(side));
    picker->setSelectedAccountType_(side == From ? "FromAccount" : "ToAccount");
    picker->setExceptAccount_(value(side == From ? To : From));
    push(picker);
}

void RecurringAccTransferEditViewCtrl::openOwnRow(int row)
{
    if (row == From || row == To) {
        openAccountPicker(static_cast<Row>(row));
        return;
    }
    if (row != Date)
        return;
    auto self = std::static_pointer_cast<RecurringAccTransferEditViewCtrl>(sharedController());
    auto screen = std::make_shared<SelectDateViewCtrl>();
    screen->setSelectedDate_(recuAcTransfer_->date("startDate"));
    screen->setDelegate_(std::weak_ptr<SelectDateViewDelegate>(self));
    push(screen);
}
