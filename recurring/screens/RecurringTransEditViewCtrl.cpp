#include "recurring/screens/RecurringTransEditViewCtrl.h"

#include <cmath>

#include "entry/AmountViewCtrl.h"
#include "entry/CommentViewCtrl.h"
#include "entry/NotificationViewCtrl.h"
#include "entry/SelectExpCatViewController.h"
#include "entry/SelectIncCatViewController.h"
#include "interface/AppFrame.h"
#include "interface/ParentViewRefresher.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "recurring/AutoTransactionController.h"
#include "recurring/NotificationCalculator.h"
#include "recurring/RecurringTemplateEdit.h"
#include "recurring/screens/ReccuringEndDateViewCtrl.h"
#include "recurring/screens/RecurringEditSupport.h"
#include "recurring/screens/RecurringScreenStyle.h"
#include "recurring/screens/SelectRepeatTypeViewCtrl.h"
#include "store/VlxEventKit.h"

namespace {

std::string plainAmount(const base::Decimal& amount)
{
    return amount.toString();
}

} // namespace

void RecurringTransEditViewCtrl::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    std::weak_ptr<RecurringTransEditViewCtrl> weak
        = std::static_pointer_cast<RecurringTransEditViewCtrl>(sharedController());
    RecurringScreenStyle::dressScreen(*this, [weak] {
        if (auto screen = weak.lock())
            screen->close();
    });
    setTitle("Edit");
    tableRowTitle_ = { base::L("Amount"), base::L("Category"), base::L("Date"), base::L("Recurring"),
        base::L("Recurring Until"), base::L("Notification"), base::L("Comments") };
    if (auto root = rootViewCtrl_.lock(); root && root->amountFormatter())
        amountFormatter_ = *root->amountFormatter();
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

void RecurringTransEditViewCtrl::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    updateView();
}

std::string RecurringTransEditViewCtrl::reminderText() const
{
    // The template keeps its calendar event's identifier; the row shows the event's alarm.
    auto notification = recurringTransRec_->text("notification");
    if (notification.empty() || notification == "None")
        return "None";
    auto eventKit = VlxEventKit::sharedManager();
    auto event = eventKit ? eventKit->getEventWithIdentifier(notification) : std::nullopt;
    if (!event || !event->alarmOffset)
        return "None";
    return NotificationCalculator::getNotificationStringForDuration(*event->alarmOffset);
}

void RecurringTransEditViewCtrl::updateView()
{
    if (!recurringTransRec_)
        return;
    const auto& recurring = *recurringTransRec_;
    tableRowValue_[Amount] = amountFormatter_.stringFromNumber(recurring.decimal("amount"));
    tableRowValue_[Category] = recurring.text("category");
    tableRowValue_[Date] = RecurringScreenStyle::mediumDate(recurring.date("startDate"));
    tableRowValue_[Recurring] = recurring.text("recurringType");
    tableRowValue_[RecurringUntil] = recurring.valueForKey("endDate").isNull()
        ? "Forever"
        : RecurringScreenStyle::mediumDate(recurring.date("endDate"));
    tableRowValue_[Notification] = reminderText();
    tableRowValue_[Comments] = recurring.text("comments");
    tableView_->reloadData();
    base::log("Recurring editor shown: " + tableRowValue_[Category] + " " + tableRowValue_[Amount]);
}

std::vector<RecurringTransEditViewCtrl::Row> RecurringTransEditViewCtrl::shownRows() const
{
    std::vector<Row> rows { Amount, Category, Date, Recurring };
    if (!recurringTransRec_ || recurringTransRec_->text("recurringType") != "None")
        rows.push_back(RecurringUntil);
    rows.insert(rows.end(), { Notification, Comments });
    return rows;
}

void RecurringTransEditViewCtrl::close()
{
    ParentViewRefresher::refresh(presentingViewController());
    auto* navigation = navigationController();
    if (navigation && navigation->viewControllers().size() > 1 && navigation->topViewController() == this) {
        (void)navigation->popViewControllerAnimated(true);
        return;
    }
    auto self = sharedController(); // the dismissal may release the sheet
    dismissViewController(true);
    if (closeHandler_)
        closeHandler_();
}

void RecurringTransEditViewCtrl::deleteRecurringTrans()
{
    std::weak_ptr<RecurringTransEditViewCtrl> weak
        = std::static_pointer_cast<RecurringTransEditViewCtrl>(sharedController());
    RecurringEditSupport::confirmDelete("", [weak] {
        auto screen = weak.lock();
        if (!screen)
            return;
        auto status = AutoTransactionController().deleteRecurrTransaction(screen->recurringTransRec_);
        if (!status.isOk()) {
            RecurringEditSupport::showNotSaved(status.message());
            return;
        }
        screen->close();
    });
}

void RecurringTransEditViewCtrl::finish(const base::Status& status)
{
    RecurringEditSupport::returnTo(*this);
    if (!status.isOk()) {
        RecurringEditSupport::showNotSaved(status.message());
    } else {
        isUpdated_ = true;
    }
    updateView();
}

void RecurringTransEditViewCtrl::amountDidEntered(const std::string& text)
{
    auto amount = RecurringEditSupport::positiveAmount(text);
    if (!amount) {
        RecurringEditSupport::showInvalidAmount();
        return;
    }
    RecurringTemplateEdit::Values values;
    values.amount = amount;
    finish(RecurringTemplateEdit().updateValues(recurringTransRec_, values));
}

void RecurringTransEditViewCtrl::incomeCategoryDidSelected(const std::string& category)
{
    storeCategory(category);
}

void RecurringTransEditViewCtrl::expenseCategoryDidSelected(const std::string& category)
{
    storeCategory(category);
}

void RecurringTransEditViewCtrl::storeCategory(const std::string& category)
{
    // The list reports while it is being taken off the stack: the edit waits for that to end.
    std::weak_ptr<RecurringTransEditViewCtrl> weak
        = std::static_pointer_cast<RecurringTransEditViewCtrl>(sharedController());
    base::Dispatch::main().async([weak, category] {
        auto screen = weak.lock();
        if (!screen || !screen->recurringTransRec_ || screen->recurringTransRec_->isDeleted())
            return;
        if (category.empty() || category == screen->recurringTransRec_->text("category")) {
            RecurringEditSupport::returnTo(*screen);
            return;
        }
        RecurringTemplateEdit::Values values;
        values.category = category;
        screen->finish(RecurringTemplateEdit().updateValues(screen->recurringTransRec_, values));
    });
}

void RecurringTransEditViewCtrl::repeatTypeDidSelected(const std::string& repeatType)
{
    if (repeatType == recurringTransRec_->text("recurringType")) {
        RecurringEditSupport::returnTo(*this);
        return;
    }
    finish(RecurringTemplateEdit().changeRepeatType(recurringTransRec_, repeatType));
}

void RecurringTransEditViewCtrl::recurringEndDateDidSelected(base::Date date, bool isForever)
{
    finish(RecurringTemplateEdit().changeEndDate(
        recurringTransRec_, isForever ? std::nullopt : std::optional<base::Date>(date)));
}

void RecurringTransEditViewCtrl::notificationDidSelected(const std::string& notification)
{
    finish(RecurringTemplateEdit().updateNotification(recurringTransRec_, notification));
}

void RecurringTransEditViewCtrl::commentDidEntered(const std::string& comment)
{
    RecurringTemplateEdit::Values values;
    values.comments = comment;
    finish(RecurringTemplateEdit().updateValues(recurringTransRec_, values));
}

void RecurringTransEditViewCtrl::open(Row row)
{
    auto self = std::static_pointer_cast<RecurringTransEditViewCtrl>(sharedController());
    const auto& recurring = *recurringTransRec_;
    std::shared_ptr<ui::ViewController> next;
    switch (row) {
    case Amount: {
        auto screen = std::make_shared<AmountViewCtrl>(plainAmount(recurring.decimal("amount")));
        screen->setNumFormatter_(amountFormatter_);
        screen->setDelegate(std::weak_ptr<AmountViewCtrlDelegate>(self));
        next = screen;
        break;
    }
    case Category: {
        if (recurring.text("transactionType") == "Income") {
            auto list = std::make_shared<SelectIncCatViewController>();
            list->setSelectedIncCat_(recurring.text("category"));
            list->setDelegate(std::weak_ptr<SelectIncCatViewDelegate>(self));
            next = list;
        } else {
            auto list = std::make_shared<SelectExpCatViewController>();
            list->setSelectedIncCat_(recurring.text("category"));
            list->setDelegate(std::weak_ptr<SelectExpCatViewDelegate>(self));
            next = list;
        }
        break;
    }
    case Date:
    case RowCount:
        return;
    case Recurring: {
        auto screen = std::make_shared<SelectRepeatTypeViewCtrl>();
        screen->setSelectedRepeatType_(recurring.text("recurringType"));
        screen->setStartDate_(recurring.date("startDate"));
        screen->setDelegate_(std::weak_ptr<SelectRepeatTypeDelegate>(self));
        next = screen;
        break;
    }
    case RecurringUntil: {
        auto screen = std::make_shared<ReccuringEndDateViewCtrl>();
        screen->setStartDate_(recurring.date("startDate"));
        if (!recurring.valueForKey("endDate").isNull())
            screen->setSelectedDate_(recurring.date("endDate"));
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
        screen->setComment_(recurring.text("comments"));
        screen->setDelegate_(std::weak_ptr<CommentViewDelegate>(self));
        next = screen;
        break;
    }
    }
    if (auto* navigation = navigationController())
        navigation->pushViewController(next, true);
}

int RecurringTransEditViewCtrl::numberOfSectionsInTableView(ui::TableView&)
{
    return 2;
}

int RecurringTransEditViewCtrl::numberOfRowsInSection(ui::TableView&, int section)
{
    return section == 0 ? static_cast<int>(shownRows().size()) : 1;
}

std::optional<double> RecurringTransEditViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return RecurringEditSupport::kRowHeight;
}

std::shared_ptr<ui::TableViewCell> RecurringTransEditViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    if (indexPath.section == 1)
        return RecurringEditSupport::deleteCell(tableView, indexPath);
    auto row = shownRows().at(static_cast<std::size_t>(indexPath.row));
    auto index = static_cast<std::size_t>(row);
    using Support = RecurringEditSupport;
    return Support::fieldCell(tableView, tableRowTitle_.at(index), tableRowValue_.at(index),
        row == Category || row == Comments ? Support::Accent::Yes : Support::Accent::No,
        row == Date ? Support::Opens::Nothing : Support::Opens::Picker);
}

void RecurringTransEditViewCtrl::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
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
