#include "recurring/screens/RecurringAccTransferEditViewCtrl.h"

#include <cmath>

#include "entry/AmountViewCtrl.h"
#include "entry/CommentViewCtrl.h"
#include "entry/NotificationViewCtrl.h"
#include "entry/SelectDateViewCtrl.h"
#include "interface/AppFrame.h"
#include "interface/ParentViewRefresher.h"
#include "platform/base/Localization.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "recurring/NotificationCalculator.h"
#include "recurring/RecurringTransferEdit.h"
#include "recurring/screens/ReccuringEndDateViewCtrl.h"
#include "recurring/screens/RecurringEditSupport.h"
#include "recurring/screens/RecurringScreenStyle.h"
#include "recurring/screens/SelectRepeatTypeViewCtrl.h"
#include "store/AccountManager.h"
#include "store/ReminderOffsets.h"
#include "store/VlxEventKit.h"

void RecurringAccTransferEditViewCtrl::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    std::weak_ptr<RecurringAccTransferEditViewCtrl> weak
        = std::static_pointer_cast<RecurringAccTransferEditViewCtrl>(sharedController());
    RecurringScreenStyle::dressScreen(*this, [weak] {
        if (auto screen = weak.lock())
            screen->close();
    });
    setTitle("Edit");
    tableRowTitle_ = { base::L("From"), base::L("To"), base::L("Amount"), base::L("Date"), base::L("Recurring"),
        base::L("Recurring Until"), base::L("Notification"), base::L("Comments") };
    if (auto root = rootViewCtrl_.lock(); root && root->amountFormatter())
        numFormatter_ = *root->amountFormatter();
    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect { { 0, 0 }, { view()->bounds().size.width, std::floor(view()->bounds().size.height) } },
        ui::TableViewStyle::InsetGrouped);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    RecurringScreenStyle::styleTable(*tableView_);
    auto self = weak.lock();
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
}

void RecurringAccTransferEditViewCtrl::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    updateView();
}

std::string RecurringAccTransferEditViewCtrl::accountName(const char* key) const
{
    auto account = recuAcTransfer_->object(key);
    return account ? account->text("name") : "";
}

std::string RecurringAccTransferEditViewCtrl::reminderText() const
{
    // A reminder chosen here is stored as its text; one made by the transfer popup is a calendar
    // event, shown by its alarm.
    auto notification = recuAcTransfer_->text("notification");
    if (notification.empty() || notification == "None")
        return "None";
    if (ReminderOffsets::durationForNotification(notification) != 0)
        return notification;
    auto eventKit = VlxEventKit::sharedManager();
    auto event = eventKit ? eventKit->getEventWithIdentifier(notification) : std::nullopt;
    if (!event || !event->alarmOffset)
        return "None";
    return NotificationCalculator::getNotificationStringForDuration(*event->alarmOffset);
}

void RecurringAccTransferEditViewCtrl::updateView()
{
    if (!recuAcTransfer_ || recuAcTransfer_->isDeleted())
        return;
    const auto& transfer = *recuAcTransfer_;
    tableRowValue_[From] = accountName("fromAccount");
    tableRowValue_[To] = accountName("toAccount");
    tableRowValue_[Amount] = numFormatter_.stringFromNumber(transfer.decimal("amount"));
    tableRowValue_[Date] = RecurringScreenStyle::mediumDate(transfer.date("startDate"));
    tableRowValue_[Recurring] = transfer.text("recurringType");
    tableRowValue_[RecurringUntil] = transfer.valueForKey("endDate").isNull()
        ? "Forever"
        : RecurringScreenStyle::mediumDate(transfer.date("endDate"));
    tableRowValue_[Notification] = reminderText();
    tableRowValue_[Comments] = transfer.text("comments");
    tableView_->reloadData();
}

std::vector<RecurringAccTransferEditViewCtrl::Row> RecurringAccTransferEditViewCtrl::shownRows() const
{
    std::vector<Row> rows { From, To, Amount, Date, Recurring };
    if (!recuAcTransfer_ || recuAcTransfer_->text("recurringType") != "None")
        rows.push_back(RecurringUntil);
    rows.insert(rows.end(), { Notification, Comments });
    return rows;
}

void RecurringAccTransferEditViewCtrl::close()
{
    ParentViewRefresher::refresh(presentingViewController());
    auto* navigation = navigationController();
    if (navigation && navigation->viewControllers().size() > 1)
        (void)navigation->popViewControllerAnimated(true);
}

void RecurringAccTransferEditViewCtrl::deleteRecurringTrans()
{
    std::weak_ptr<RecurringAccTransferEditViewCtrl> weak
        = std::static_pointer_cast<RecurringAccTransferEditViewCtrl>(sharedController());
    RecurringEditSupport::confirmDelete(base::L("Alert"), [weak] {
        auto screen = weak.lock();
        if (!screen)
            return;
        auto status = RecurringTransferEdit().deleteTransfer(screen->recuAcTransfer_);
        if (!status.isOk()) {
            RecurringEditSupport::showNotSaved(status.message());
            return;
        }
        screen->close();
    });
}

void RecurringAccTransferEditViewCtrl::finish(const base::Status& status)
{
    RecurringEditSupport::returnTo(*this);
    if (!status.isOk())
        RecurringEditSupport::showNotSaved(status.message());
    else
        isUpdated_ = true;
    updateView();
}

void RecurringAccTransferEditViewCtrl::changeAccount(const char* key, const std::string& name)
{
    auto account = AccountManager().getAccountForAccountName(name);
    if (!account) {
        RecurringEditSupport::returnTo(*this);
        return;
    }
    finish(RecurringTransferEdit().update(
        recuAcTransfer_, [&](RecurringAccountTransfer& transfer) { transfer.setValue(key, account); }));
}

void RecurringAccTransferEditViewCtrl::fromAccountDidSelected(const std::string& name)
{
    changeAccount("fromAccount", name);
}

void RecurringAccTransferEditViewCtrl::toAccountDidSelected(const std::string& name)
{
    changeAccount("toAccount", name);
}

void RecurringAccTransferEditViewCtrl::amountDidEntered(const std::string& text)
{
    auto amount = RecurringEditSupport::positiveAmount(text);
    if (!amount) {
        RecurringEditSupport::showInvalidAmount();
        return;
    }
    finish(RecurringTransferEdit().update(
        recuAcTransfer_, [&](RecurringAccountTransfer& transfer) { transfer.setValue("amount", *amount); }));
}

void RecurringAccTransferEditViewCtrl::dateDidSelected(base::Date date)
{
    finish(RecurringTransferEdit().changeStartDate(recuAcTransfer_, date));
}

void RecurringAccTransferEditViewCtrl::repeatTypeDidSelected(const std::string& repeatType)
{
    if (repeatType == recuAcTransfer_->text("recurringType")) {
        RecurringEditSupport::returnTo(*this);
        return;
    }
    finish(RecurringTransferEdit().changeRepeatType(recuAcTransfer_, repeatType));
}

void RecurringAccTransferEditViewCtrl::recurringEndDateDidSelected(base::Date date, bool isForever)
{
    finish(RecurringTransferEdit().update(recuAcTransfer_, [&](RecurringAccountTransfer& transfer) {
        transfer.setValue("endDate", isForever ? data::Value() : data::Value(date));
    }));
}

void RecurringAccTransferEditViewCtrl::notificationDidSelected(const std::string& notification)
{
    finish(RecurringTransferEdit().update(
        recuAcTransfer_, [&](RecurringAccountTransfer& transfer) { transfer.setValue("notification", notification); }));
}

void RecurringAccTransferEditViewCtrl::commentDidEntered(const std::string& comment)
{
    finish(RecurringTransferEdit().update(
        recuAcTransfer_, [&](RecurringAccountTransfer& transfer) { transfer.setValue("comments", comment); }));
}

void RecurringAccTransferEditViewCtrl::openAccountPicker(Row side)
{
    auto self = std::static_pointer_cast<RecurringAccTransferEditViewCtrl>(sharedController());
    auto picker = std::make_shared<AccountPickerViewCtrl>();
    picker->setRootViewCtrl_(rootViewCtrl_);
    picker->setDelegate_(std::weak_ptr<SelectAccountPickerViewDelegate>(self));
    // The picker opens on the side's own account, so going back without turning it changes nothing.
    picker->setSelectedAccountName_(tableRowValue_[side]);
    picker->setSelectedAccountType_(side == From ? "FromAccount" : "ToAccount");
    picker->setExceptAccount_(tableRowValue_[side == From ? To : From]);
    if (auto* navigation = navigationController())
        navigation->pushViewController(picker, true);
}

void RecurringAccTransferEditViewCtrl::open(Row row)
{
    if (row == From || row == To) {
        openAccountPicker(row);
        return;
    }
    auto self = std::static_pointer_cast<RecurringAccTransferEditViewCtrl>(sharedController());
    const auto& transfer = *recuAcTransfer_;
    std::shared_ptr<ui::ViewController> next;
    switch (row) {
    case Amount: {
        auto screen = std::make_shared<AmountViewCtrl>(transfer.decimal("amount").toString());
        screen->setNumFormatter_(numFormatter_);
        screen->setDelegate(std::weak_ptr<AmountViewCtrlDelegate>(self));
        next = screen;
        break;
    }
    case Date: {
        auto screen = std::make_shared<SelectDateViewCtrl>();
        screen->setSelectedDate_(transfer.date("startDate"));
        screen->setDelegate_(std::weak_ptr<SelectDateViewDelegate>(self));
        next = screen;
        break;
    }
    case Recurring: {
        auto screen = std::make_shared<SelectRepeatTypeViewCtrl>();
        screen->setSelectedRepeatType_(transfer.text("recurringType"));
        screen->setStartDate_(transfer.date("startDate"));
        screen->setDelegate_(std::weak_ptr<SelectRepeatTypeDelegate>(self));
        next = screen;
        break;
    }
    case RecurringUntil: {
        auto screen = std::make_shared<ReccuringEndDateViewCtrl>();
        screen->setStartDate_(transfer.date("startDate"));
        if (!transfer.valueForKey("endDate").isNull())
            screen->setSelectedDate_(transfer.date("endDate"));
        screen->setDelegate_(std::weak_ptr<ReccuringEndDateDelegate>(self));
        next = screen;
        break;
    }
    case Notification: {
        auto screen = std::make_shared<NotificationViewCtrl>();
        screen->setSelectedNotification_(tableRowValue_[Notification]);
        screen->setDelegate_(std::weak_ptr<NotificatonViewDelegate>(self));
        next = screen;
        break;
    }
    case Comments: {
        auto screen = std::make_shared<CommentViewCtrl>();
        screen->setComment_(transfer.text("comments"));
        screen->setDelegate_(std::weak_ptr<CommentViewDelegate>(self));
        next = screen;
        break;
    }
    case From:
    case To:
    case RowCount:
        return;
    }
    if (auto* navigation = navigationController())
        navigation->pushViewController(next, true);
}

int RecurringAccTransferEditViewCtrl::numberOfSectionsInTableView(ui::TableView&)
{
    return 2;
}

int RecurringAccTransferEditViewCtrl::numberOfRowsInSection(ui::TableView&, int section)
{
    return section == 0 ? static_cast<int>(shownRows().size()) : 1;
}

std::optional<double> RecurringAccTransferEditViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return RecurringEditSupport::kRowHeight;
}

std::shared_ptr<ui::TableViewCell> RecurringAccTransferEditViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    if (indexPath.section == 1)
        return RecurringEditSupport::deleteCell(tableView, indexPath);
    auto index = static_cast<std::size_t>(shownRows().at(static_cast<std::size_t>(indexPath.row)));
    return RecurringEditSupport::fieldCell(tableView, tableRowTitle_.at(index), tableRowValue_.at(index),
        RecurringEditSupport::Accent::No, RecurringEditSupport::Opens::Picker);
}

void RecurringAccTransferEditViewCtrl::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 1) {
        deleteRecurringTrans();
        return;
    }
    auto rows = shownRows();
    if (indexPath.row < static_cast<int>(rows.size()))
        open(rows[static_cast<std::size_t>(indexPath.row)]);
}
