#include "recurring/screens/RecurringEditorViewCtrl.h"

#include "platform/base/Localization.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

#include "accounts/AmountFormatter.h"
#include "entry/CalcExpression.h"
#include "interface/AppFrame.h"
#include "interface/pickers/AmountViewCtrl.h"
#include "interface/pickers/CommentViewCtrl.h"
#include "interface/pickers/NotificationViewCtrl.h"
#include "recurring/NotificationCalculator.h"
#include "recurring/screens/RecurringEndDateViewCtrl.h"
#include "recurring/screens/RecurringScreenStyle.h"
#include "recurring/screens/SelectRepeatTypeViewCtrl.h"
#include "store/ReminderOffsets.h"
#include "store/RepeatType.h"
#include "store/VlxEventKit.h"

RecurringEditorViewCtrl::RecurringEditorViewCtrl(SharedRows rows)
    : rows_(rows)
    , tableRowValue_(static_cast<std::size_t>(rows.count))
{
}

void RecurringEditorViewCtrl::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    std::weak_ptr<RecurringEditorViewCtrl> weak = std::static_pointer_cast<RecurringEditorViewCtrl>(sharedController());
    RecurringScreenStyle::dressScreen(*this, [weak] {
        if (auto screen = weak.lock())
            screen->close();
    });
    setTitle("Edit");
    tableRowTitle_ = rowTitles();
    if (auto root = rootViewCtrl_.lock(); root && root->amountFormatter())
        amountFormatter_ = *root->amountFormatter();
    auto self = weak.lock();
    tableView_ = RecurringScreenStyle::addTable(*this, RecurringScreenStyle::TableWidth::FollowsView, self, self);
}

void RecurringEditorViewCtrl::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    updateView();
}

std::shared_ptr<data::Object> RecurringEditorViewCtrl::amountAccount() const
{
    return item() ? item()->object("account") : nullptr;
}

std::string RecurringEditorViewCtrl::reminderText() const
{
    const std::string noReminder(ReminderOffsets::kNoReminder);
    auto notification = item()->text("notification");
    if (!ReminderOffsets::namesEvent(notification))
        return noReminder;
    auto eventKit = VlxEventKit::sharedManager();
    auto event = eventKit ? eventKit->getEventWithIdentifier(notification) : std::nullopt;
    if (!event || !event->alarmOffset)
        return noReminder;
    return NotificationCalculator::getNotificationStringForDuration(*event->alarmOffset);
}

void RecurringEditorViewCtrl::updateView()
{
    const auto& shown = item();
    if (!shown || shown->isDeleted())
        return;
    shownAccounts_ = accounts();
    // Read each time: the item's account may have changed (a transfer's From side).
    if (auto account = amountAccount())
        amountFormatter_ = *AmountFormatter().getNumberFormatter(account);
    setRowValue(rows_.amount, AmountFormatter::amountText(&amountFormatter_, shown->decimal("amount")));
    setRowValue(rows_.date, RecurringScreenStyle::mediumDate(shown->date("startDate")));
    setRowValue(rows_.recurring, shown->text("recurringType"));
    setRowValue(rows_.recurringUntil,
        shown->valueForKey("endDate").isNull() ? "Forever" : RecurringScreenStyle::mediumDate(shown->date("endDate")));
    setRowValue(rows_.notification, reminderText());
    setRowValue(rows_.comments, shown->text("comments"));
    showOwnRows(*shown);
    tableView_->reloadData();
}

std::vector<int> RecurringEditorViewCtrl::shownRowIndexes() const
{
    // A stored text that is no repeat type still shows its end.
    bool repeats = !item() || RepeatType::fromText(item()->text("recurringType")) != RepeatType::None;
    std::vector<int> rows;
    for (int row = 0; row < rows_.count; ++row) {
        if (row != rows_.recurringUntil || repeats)
            rows.push_back(row);
    }
    return rows;
}

void RecurringEditorViewCtrl::deleteRecurringTrans()
{
    std::weak_ptr<RecurringEditorViewCtrl> weak = std::static_pointer_cast<RecurringEditorViewCtrl>(sharedController());
    RecurringEditSupport::confirmDelete(deleteAlertTitle(), [weak] {
        auto screen = weak.lock();
        if (!screen)
            return;
        screen->storeInBackground([](RecurringEditorViewCtrl& self) { return self.deleteItem(); },
            [](RecurringEditorViewCtrl& self, const base::Status& status) {
                if (!status.isOk()) {
                    self.showNotSaved(status);
                    return;
                }
                self.close();
            });
    });
}

void RecurringEditorViewCtrl::storeInBackground(Change store, Answer answered)
{
    struct Stored {
        base::Status status;
        // Held until the answer, so that the screen goes, if it goes, on the window's thread.
        std::shared_ptr<RecurringEditorViewCtrl> screen;
    };
    std::weak_ptr<RecurringEditorViewCtrl> weak = std::static_pointer_cast<RecurringEditorViewCtrl>(sharedController());
    (void)save_.start<Stored>(
        [weak, store = std::move(store)] {
            Stored stored;
            stored.screen = weak.lock();
            if (stored.screen)
                stored.status = store(*stored.screen);
            return stored;
        },
        [answered = std::move(answered)](Stored stored) {
            if (!stored.screen)
                return;
            if (answered)
                answered(*stored.screen, stored.status);
            else
                stored.screen->finish(stored.status);
        });
}

void RecurringEditorViewCtrl::finish(const base::Status& status, const StoredReferences::Missing* missing)
{
    RecurringEditSupport::returnTo(*this);
    if (!status.isOk())
        showNotSaved(status, missing ? missing : &missing_);
    else
        isUpdated_ = true;
    missing_ = {};
    updateView();
}

std::vector<std::shared_ptr<data::Object>> RecurringEditorViewCtrl::accounts() const
{
    if (auto account = item() ? item()->object("account") : nullptr)
        return { account };
    return {};
}

void RecurringEditorViewCtrl::showNotSaved(const base::Status& status, const StoredReferences::Missing* missing) const
{
    // A row that is gone keeps its values, the name among them.
    for (const auto& account : shownAccounts_) {
        if (account && account->isDeleted()) {
            RecurringEditSupport::showNotSaved(status,
                base::L("The account \"%@\" of this recurring item was deleted by another program, so the change "
                        "was not saved. Delete this recurring item, or make it again in another account.",
                    { account->text("name") }));
            return;
        }
    }
    if (missing && status.kind() == base::Status::Kind::NotFound && !missing->name.empty()) {
        const bool account = missing->what == StoredReferences::Missing::What::Account;
        RecurringEditSupport::showNotSaved(status,
            account ? base::L("The account \"%@\" of this recurring item was deleted by another program, so the "
                              "change was not saved. Delete this recurring item, or make it again in another account.",
                { missing->name })
                    : base::L("The category \"%@\" was deleted by another program, so the change was not saved. "
                              "Choose another category for this recurring item.",
                        { missing->name }));
        return;
    }
    RecurringEditSupport::showNotSaved(status);
}

void RecurringEditorViewCtrl::amountDidEntered(const std::string& text)
{
    // The amount screen hands over whatever it holds on Back. A field emptied (the pad's empty
    // field reads 0) or left unreadable is the way out, and keeps the amount the item has.
    auto typed = CalcExpression::readAmount(text);
    if (!typed || typed->isZero()) {
        RecurringEditSupport::returnTo(*this);
        return;
    }
    auto amount = RecurringEditSupport::positiveAmount(text);
    if (!amount) {
        RecurringEditSupport::showInvalidAmount();
        return;
    }
    storeInBackground([amount = *amount](RecurringEditorViewCtrl& self) { return self.storeAmount(amount); });
}

void RecurringEditorViewCtrl::repeatTypeDidSelected(const std::string& repeatType)
{
    // The picker reports the stored text unchanged until the user picks a row.
    if (repeatType == item()->text("recurringType")) {
        RecurringEditSupport::returnTo(*this);
        return;
    }
    const auto chosen = RepeatType::fromText(repeatType).value_or(RepeatType::None);
    storeInBackground([chosen](RecurringEditorViewCtrl& self) { return self.storeRepeatType(chosen); });
}

void RecurringEditorViewCtrl::recurringEndDateDidSelected(base::Date date, bool isForever)
{
    const auto end = isForever ? std::nullopt : std::optional<base::Date>(date);
    storeInBackground([end](RecurringEditorViewCtrl& self) { return self.storeEndDate(end); });
}

void RecurringEditorViewCtrl::didSelectNotification(const std::string& notification)
{
    storeInBackground([notification](RecurringEditorViewCtrl& self) { return self.storeNotification(notification); });
}

void RecurringEditorViewCtrl::commentDidEntered(const std::string& comment)
{
    storeInBackground([comment](RecurringEditorViewCtrl& self) { return self.storeComments(comment); });
}

void RecurringEditorViewCtrl::push(std::shared_ptr<ui::ViewController> next)
{
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::move(next), true);
}

void RecurringEditorViewCtrl::open(int row)
{
    auto self = std::static_pointer_cast<RecurringEditorViewCtrl>(sharedController());
    const auto& edited = *item();
    if (row == rows_.amount) {
        auto screen = std::make_shared<AmountViewCtrl>(edited.decimal("amount").toString());
        screen->setNumFormatter_(amountFormatter_);
        screen->setDelegate(std::weak_ptr<AmountViewCtrlDelegate>(self));
        push(screen);
    } else if (row == rows_.recurring) {
        auto screen = std::make_shared<SelectRepeatTypeViewCtrl>();
        screen->setSelectedRepeatType_(edited.text("recurringType"));
        screen->setStartDate_(edited.date("startDate"));
        screen->setDelegate_(std::weak_ptr<SelectRepeatTypeDelegate>(self));
        push(screen);
    } else if (row == rows_.recurringUntil) {
        auto screen = std::make_shared<RecurringEndDateViewCtrl>();
        screen->setStartDate_(edited.date("startDate"));
        if (!edited.valueForKey("endDate").isNull())
            screen->setSelectedDate_(edited.date("endDate"));
        screen->setDelegate_(std::weak_ptr<RecurringEndDateDelegate>(self));
        push(screen);
    } else if (row == rows_.notification) {
        auto screen = std::make_shared<NotificationViewCtrl>();
        screen->setSelectedNotification_(rowValue(rows_.notification));
        screen->setDelegate_(std::weak_ptr<NotificationViewDelegate>(self));
        push(screen);
    } else if (row == rows_.comments) {
        auto screen = std::make_shared<CommentViewCtrl>();
        screen->setComment_(edited.text("comments"));
        screen->setDelegate_(std::weak_ptr<CommentViewDelegate>(self));
        push(screen);
    } else {
        openOwnRow(row);
    }
}

int RecurringEditorViewCtrl::numberOfSectionsInTableView(ui::TableView&)
{
    return 2;
}

int RecurringEditorViewCtrl::numberOfRowsInSection(ui::TableView&, int section)
{
    return section == 0 ? static_cast<int>(shownRowIndexes().size()) : 1;
}

std::optional<double> RecurringEditorViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return RecurringEditSupport::kRowHeight;
}

std::shared_ptr<ui::TableViewCell> RecurringEditorViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    if (indexPath.section == 1)
        return RecurringEditSupport::deleteCell(tableView, indexPath);
    auto row = shownRowIndexes().at(static_cast<std::size_t>(indexPath.row));
    return RecurringEditSupport::fieldCell(
        tableView, tableRowTitle_.at(static_cast<std::size_t>(row)), rowValue(row), accentOf(row), opensOf(row));
}

void RecurringEditorViewCtrl::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 1) {
        deleteRecurringTrans();
        return;
    }
    auto rows = shownRowIndexes();
    if (indexPath.row < static_cast<int>(rows.size()))
        open(rows[static_cast<std::size_t>(indexPath.row)]);
}
