#include "entry/screens/pushed/PushedTransactionViewCtrl.h"

#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

#include "accounts/AmountFormatter.h"
#include "entry/TransactionDraft.h"
#include "entry/screens/forms/EntryFormRows.h"
#include "entry/screens/popups/EntryPickers.h"
#include "interface/AppFrame.h"
#include "interface/AppThemeConfig.h"
#include "interface/ConfirmAlert.h"
#include "interface/DeleteTableViewCell.h"
#include "interface/ParentViewRefresher.h"
#include "interface/ThemedTableViewCell.h"
#include "interface/pickers/AmountViewCtrl.h"
#include "interface/pickers/CommentViewCtrl.h"
#include "interface/pickers/EntryBackButton.h"
#include "interface/pickers/NotificationViewCtrl.h"
#include "interface/pickers/SelectDateViewCtrl.h"
#include "recurring/TransactionEditControl.h"
#include "store/ExpenseCategoryControl.h"
#include "store/IncomeCategoryControl.h"
#include "store/RepetitionEnd.h"
#include "store/StoreContext.h"
#include "store/TransferLegs.h"
#include "store/VlxEventKit.h"

namespace {

constexpr int kAccountSection = 0;
constexpr int kFieldSection = 1;
constexpr int kDeleteSection = 2;
constexpr double kFieldRowHeight = 59;
constexpr double kDeleteRowHeight = 50;

using Rows = PushedTransactionViewCtrl::Rows;

std::string mediumDate(base::Date date)
{
    base::DateFormatter formatter;
    formatter.setDateStyle(base::DateStyle::Medium);
    formatter.setTimeStyle(base::DateStyle::None);
    return formatter.stringFromDate(date);
}

} // namespace

PushedTransactionViewCtrl::PushedTransactionViewCtrl(bool isExpense, std::shared_ptr<data::Object> row)
    : isExpense_(isExpense)
    , row_(std::move(row))
{
}

std::shared_ptr<PushedTransactionViewCtrl> PushedTransactionViewCtrl::self()
{
    return std::static_pointer_cast<PushedTransactionViewCtrl>(sharedController());
}

void PushedTransactionViewCtrl::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    calendarAccess_ = VlxEventKit::sharedManager() != nullptr;
    auto root = rootViewCtrl_.lock();
    if (isEditing()) {
        setTitle(base::L(isExpense_ ? "Expense - Edit" : "Income - Edit"));
        selectedAccount_value_ = row_->object("account");
        amount_ = row_->decimal("amount");
        category_ = row_->text("category");
        date_ = row_->date("date");
        recurringType_ = TransactionEditControl::recurringTypeOf(row_);
        endDate_ = TransactionEditControl::endDateOf(row_);
        notification_ = TransactionEditControl::reminderTextOf(row_);
        comments_ = row_->text("comments");
    } else {
        setTitle(base::L(isExpense_ ? "New Expense" : "New Income"));
        selectedAccount_value_ = root ? root->defaultAccount() : nullptr;
        date_ = base::Clock::now();
        auto context = StoreContext::get();
        auto categories = isExpense_ ? ExpenseCategoryControl().getExpenseCategoryFromContext(context)
                                     : IncomeCategoryControl().getIncomeCategoryFromContext(context);
        if (!categories.empty())
            category_ = categories.front()->text("name");
    }
    numFormatter_ = root ? root->amountFormatter() : nullptr;
    if (isEditing() && selectedAccount_value_ && (!root || selectedAccount_value_ != root->defaultAccount()))
        numFormatter_ = AmountFormatter().getNumberFormatter(selectedAccount_value_);
    navigationItem().setLeftBarButtonItem(EntryBackButton::make("Back", [this] { backButtonTapped(); }));

    tableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::InsetGrouped);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    tableView_->setTag(isEditing() ? 500 : 100);
    tableView_->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    tableView_->setSeparatorColor(theme->bg_color_set_.non_text_bg_color_);
    tableView_->setAccessibilityIdentifier("PushedTransactionTable");
    auto me = self();
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);
    ui::ViewController::viewDidLoad();
}

void PushedTransactionViewCtrl::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    updateView();
}

void PushedTransactionViewCtrl::updateView()
{
    // An edited row deleted elsewhere meanwhile ends the screen.
    if (isEditing() && row_->isDeleted()) {
        leave();
        return;
    }
    if (tableView_)
        tableView_->reloadData();
}

std::string PushedTransactionViewCtrl::valueText(Rows row) const
{
    switch (row) {
    case Rows::Amount: {
        const auto formatter = entryform::formFormatter(numFormatter_.get());
        return AmountFormatter::amountText(&formatter, amount_);
    }
    case Rows::Category:
        return category_;
    case Rows::Date:
        return mediumDate(date_);
    case Rows::Recurring:
        return base::L(recurringType_.text());
    case Rows::RecurringUntil:
        return endDate_ ? mediumDate(*endDate_) : base::L("Forever");
    case Rows::Notification:
        return base::L(notification_);
    case Rows::Comments:
        return comments_;
    }
    return {};
}

int PushedTransactionViewCtrl::numberOfSectionsInTableView(ui::TableView&)
{
    return isEditing() ? 3 : 2;
}

int PushedTransactionViewCtrl::numberOfRowsInSection(ui::TableView&, int section)
{
    if (section == kFieldSection)
        return int(entryform::rowsFor(isRepeat()).size());
    return 1;
}

std::optional<double> PushedTransactionViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    return indexPath.section == kDeleteSection ? kDeleteRowHeight : kFieldRowHeight;
}

std::shared_ptr<ui::TableViewCell> PushedTransactionViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto theme = AppThemeConfig::instance().getTheme();
    if (indexPath.section == kDeleteSection) {
        auto cell = tableView.dequeueReusableCellWithIdentifier("kCell");
        if (!cell) {
            cell = std::make_shared<DeleteTableViewCell>(ui::TableViewCellStyle::Default, "kCell",
                ui::Rect { { 0, 0 }, { tableView.bounds().size.width, kDeleteRowHeight } });
            cell->setAccessibilityIdentifier("PushedTransaction.Delete");
        }
        return cell;
    }
    auto cell = ThemedTableViewCell::dequeue(tableView, "Cell");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    std::string identifier;
    bool accent = false;
    if (indexPath.section == kAccountSection) {
        cell->textLabel().setText(base::L("Account"));
        cell->detailTextLabel().setText(selectedAccount_value_ ? selectedAccount_value_->text("name") : std::string());
        identifier = "PushedTransaction.Account";
        accent = true;
    } else if (auto row = entryform::rowAt(isRepeat(), indexPath.row)) {
        cell->textLabel().setText(base::L(entryform::titleOf(*row)));
        cell->detailTextLabel().setText(valueText(*row));
        identifier = entryform::identifierOf("PushedTransaction", *row);
        accent = *row == Rows::Category;
    }
    cell->detailTextLabel().setFont(ui::Font::named(accent ? "Avenir-Medium" : "Avenir-Book", 16));
    cell->detailTextLabel().setTextColor(
        accent ? theme->fg_color_set_.theme_font_color_ : theme->fg_color_set_.detail_text_font_color_);
    cell->setAccessibilityIdentifier(identifier);
    return cell;
}

void PushedTransactionViewCtrl::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto* navigation = navigationController();
    if (indexPath.section == kDeleteSection) {
        deleteTransaction();
        return;
    }
    if (indexPath.section == kAccountSection) {
        if (!navigation)
            return;
        std::weak_ptr<PushedTransactionViewCtrl> weak = self();
        EntryPickers::instance().pushAccountList(
            *navigation, selectedAccount_value_, [weak](const std::shared_ptr<AccountRecord>& account) {
                if (auto screen = weak.lock())
                    screen->accountDidSelected(account);
            });
        return;
    }
    if (auto row = entryform::rowAt(isRepeat(), indexPath.row))
        showField(*row);
}

void PushedTransactionViewCtrl::showField(Rows row)
{
    auto* navigation = navigationController();
    if (!navigation)
        return;
    auto me = self();
    std::weak_ptr<PushedTransactionViewCtrl> weak = me;
    switch (row) {
    case Rows::Amount: {
        auto screen = std::make_shared<AmountViewCtrl>(amount_.toString());
        if (numFormatter_)
            screen->setNumFormatter_(*numFormatter_);
        screen->setDelegate(std::static_pointer_cast<AmountViewCtrlDelegate>(me));
        navigation->pushViewController(screen, true);
        return;
    }
    case Rows::Category:
        EntryPickers::instance().pushCategoryList(*navigation, category_, isExpense_, [weak](const std::string& name) {
            if (auto screen = weak.lock())
                screen->categoryDidSelected(name);
        });
        return;
    case Rows::Date: {
        auto screen = std::make_shared<SelectDateViewCtrl>();
        screen->setSelectedDate_(date_);
        screen->setDelegate_(std::static_pointer_cast<SelectDateViewDelegate>(me));
        navigation->pushViewController(screen, true);
        return;
    }
    case Rows::Recurring:
        EntryPickers::instance().pushRepeatTypeList(
            *navigation, recurringType_, date_, [weak](RepeatType recurringType) {
                if (auto screen = weak.lock())
                    screen->repeatTypeDidSelected(recurringType);
            });
        return;
    case Rows::RecurringUntil:
        EntryPickers::instance().pushRecurringEndDate(
            *navigation, date_, endDate_, [weak](base::Date date, bool isForever) {
                if (auto screen = weak.lock())
                    screen->recurringEndDateDidSelected(date, isForever);
            });
        return;
    case Rows::Notification: {
        if (!calendarAccess_)
            entryform::showMessage(
                base::L("To get notifications, open the 'Settings' App, Privacy - Calendars - Tallibo and turn it ON"));
        auto screen = std::make_shared<NotificationViewCtrl>();
        screen->setSelectedNotification_(notification_);
        screen->setDelegate_(std::static_pointer_cast<NotificationViewDelegate>(me));
        navigation->pushViewController(screen, true);
        return;
    }
    case Rows::Comments: {
        auto screen = std::make_shared<CommentViewCtrl>();
        screen->setComment_(comments_);
        screen->setDelegate_(std::static_pointer_cast<CommentViewDelegate>(me));
        navigation->pushViewController(screen, true);
        return;
    }
    }
}

void PushedTransactionViewCtrl::popBack()
{
    if (auto* navigation = navigationController())
        navigation->popToViewController(this, true);
    updateView();
}

void PushedTransactionViewCtrl::amountDidEntered(const std::string& amount)
{
    amount_ = base::Decimal::fromString(amount).value_or(base::Decimal());
    popBack();
}

void PushedTransactionViewCtrl::dateDidSelected(base::Date date)
{
    date_ = date;
    popBack();
}

void PushedTransactionViewCtrl::didSelectNotification(const std::string& notification)
{
    notification_ = notification;
    popBack();
}

void PushedTransactionViewCtrl::commentDidEntered(const std::string& comment)
{
    comments_ = comment;
    popBack();
}

void PushedTransactionViewCtrl::categoryDidSelected(const std::string& category)
{
    category_ = category;
    popBack();
}

void PushedTransactionViewCtrl::repeatTypeDidSelected(RepeatType recurringType)
{
    recurringType_ = recurringType;
    popBack();
}

void PushedTransactionViewCtrl::recurringEndDateDidSelected(base::Date date, bool isForever)
{
    if (!isForever && RepetitionEnd::isBeforeStart(date_, date)) {
        entryform::showEndDateWarning();
        return;
    }
    if (isForever)
        endDate_.reset();
    else
        endDate_ = date;
    popBack();
}

void PushedTransactionViewCtrl::accountDidSelected(const std::shared_ptr<AccountRecord>& account)
{
    if (!account)
        return;
    selectedAccount_value_ = account;
    numFormatter_ = AmountFormatter().getNumberFormatter(account, RielSymbol::Sign);
    popBack();
}

void PushedTransactionViewCtrl::backButtonTapped()
{
    if (save_.isSaving())
        return; // one save at a time: the first one's answer decides
    std::weak_ptr<PushedTransactionViewCtrl> weak = self();
    // An edited row deleted elsewhere meanwhile has nothing left to write.
    if (isEditing() && row_->isDeleted()) {
        saveEnded(true);
        return;
    }
    save([weak](bool saved) {
        if (auto screen = weak.lock())
            screen->saveEnded(saved);
    });
}

void PushedTransactionViewCtrl::saveEnded(bool saved)
{
    view()->setUserInteractionEnabled(true);
    if (!saved)
        return; // the screen said why, and keeps what was typed
    ParentViewRefresher::refresh(presentingViewController());
    leave();
}

void PushedTransactionViewCtrl::cancelNewTransaction()
{
    if (!isEditing())
        leave();
}

void PushedTransactionViewCtrl::leave()
{
    auto* navigation = navigationController();
    if (navigation && navigation->viewControllers().size() > 1 && navigation->viewControllers().front().get() != this)
        navigation->popViewControllerAnimated(true);
    else if (navigation)
        navigation->dismissViewController(true);
    else
        dismissViewController(true);
}

TransactionDraft PushedTransactionViewCtrl::draft() const
{
    TransactionDraft draft;
    draft.kind_ = isExpense_ ? TransactionDraft::Kind::Expense : TransactionDraft::Kind::Income;
    draft.account_ = selectedAccount_value_;
    draft.amount_ = amount_;
    draft.category_ = category_;
    draft.date_ = date_;
    draft.recurringType_ = recurringType_;
    draft.recurringUntil_ = endDate_;
    draft.notification_ = notification_;
    draft.comments_ = comments_;
    // This screen saves any date without asking about it, and keeps no record of the category.
    draft.farDateConfirmed_ = true;
    draft.categoryUse_ = TransactionDraft::CategoryUse::NotRecorded;
    draft.row_ = row_;
    return draft;
}

void PushedTransactionViewCtrl::save(std::function<void(bool saved)> ended)
{
    const auto transaction = draft();
    // An untouched amount of a new transaction, and a new one without an account, leave without
    // storing anything.
    const bool nothingToStore = (!isEditing() && amount_.isZero())
        || (!isEditing() && !selectedAccount_value_ && transaction.problem() != TransactionDraft::Problem::Amount);
    if (nothingToStore) {
        ended(true);
        return;
    }
    if (const auto problem = transaction.problem(); problem != TransactionDraft::Problem::None) {
        ended(tellOutcome({ .problem = problem, .status = transaction.validate() }, isEditing()));
        return;
    }
    // The save commits and flushes on a worker; the screen takes no input until the answer.
    const bool editing = isEditing();
    const bool started = save_.start<TransactionDraft::Outcome>([transaction] { return transaction.save(); },
        [editing, ended](TransactionDraft::Outcome saved) { ended(tellOutcome(saved, editing)); });
    if (started)
        view()->setUserInteractionEnabled(false);
}

bool PushedTransactionViewCtrl::tellOutcome(const TransactionDraft::Outcome& saved, bool editing)
{
    switch (saved.problem) {
    case TransactionDraft::Problem::None:
        return true;
    case TransactionDraft::Problem::EndDate:
        entryform::showEndDateWarning();
        return false;
    case TransactionDraft::Problem::NotSaved:
        base::log(std::string(editing ? "The edit" : "A new transaction") + " was not saved: " + saved.message());
        entryform::showFailure(
            editing ? FailureText::Operation::EditTransaction : FailureText::Operation::SaveTransaction, saved.status);
        return false;
    default:
        entryform::showMessage(saved.refusal());
        return false;
    }
}

void PushedTransactionViewCtrl::deleteTransaction()
{
    if (!isEditing() || save_.isSaving())
        return;
    auto otherAccount = TransferLegs::twinAccountOf(row_);
    auto question = ConfirmAlert::deletingTransaction(isExpense_ ? "" : base::L("Alert"),
        base::L("Are you sure, you want to delete?"),
        otherAccount ? std::optional(otherAccount->text("name")) : std::nullopt);
    std::weak_ptr<PushedTransactionViewCtrl> weak = self();
    question.confirmed = [weak] {
        auto screen = weak.lock();
        if (!screen || screen->row_->isDeleted())
            return;
        // A transfer's other side goes in the same save. The commit waits for the disk, so it
        // runs on a worker, and the screen takes no input until the answer.
        const bool started
            = screen->save_.start<base::Status>([row = screen->row_] { return TransferLegs::deleteWithTwin(row); },
                [weak](base::Status deleted) {
                    if (auto screen = weak.lock())
                        screen->deleteEnded(deleted);
                });
        if (started)
            screen->view()->setUserInteractionEnabled(false);
    };
    ConfirmAlert::show(std::move(question));
}

void PushedTransactionViewCtrl::deleteEnded(const base::Status& deleted)
{
    view()->setUserInteractionEnabled(true);
    if (!deleted.isOk()) {
        base::log("The transaction could not be deleted: " + deleted.message());
        entryform::showFailure(FailureText::Operation::DeleteTransaction, deleted);
        return;
    }
    ParentViewRefresher::refresh(presentingViewController());
    leave();
}
