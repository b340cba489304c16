#include "entry/screens/forms/EntryTableView.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include "accounts/AmountFormatter.h"
#include "entry/TransactionDraft.h"
#include "entry/screens/popups/AmountView.h"
#include "entry/screens/popups/CommentsView.h"
#include "entry/screens/popups/EntryPickers.h"
#include "entry/screens/popups/NotificationView.h"
#include "entry/screens/popups/VXDateSelectionView.h"
#include "history/FilterOptions.h"
#include "interface/AppFrame.h"
#include "interface/ConfirmAlert.h"
#include "store/ExpenseCategoryControl.h"
#include "store/FrequentExpenseCategoryControl.h"
#include "store/FrequentIncomeCategoryControl.h"
#include "store/IncomeCategoryControl.h"
#include "store/IncomeExpDBInterface.h"
#include "store/ReminderOffsets.h"
#include "store/RepetitionEnd.h"
#include "store/StoreContext.h"
#include "store/TransactionSavedNotice.h"

EntryTableView::EntryTableView(bool isExpense)
    : EntryTableView(isExpense, isExpense ? "ExpenseTableView" : "IncomeTableView")
{
}

EntryTableView::EntryTableView(bool isExpense, std::string identifierPrefix)
    : isExpense_(isExpense)
    , prefix_(std::move(identifierPrefix))
{
}

void EntryTableView::loadValues(const base::Decimal& amount, const std::string& category, base::Date date,
    RepeatType recurringType, std::optional<base::Date> endDate, const std::string& notification,
    const std::string& comments)
{
    amount_value_ = amount;
    selectedCategory_ = category;
    date_ = date;
    recurring_ = recurringType;
    isForever_ = !endDate;
    recurring_until_ = endDate;
    notification_ = notification;
    comments_ = comments;
}

std::shared_ptr<EntryTableView> EntryTableView::self()
{
    return std::static_pointer_cast<EntryTableView>(shared_from_this());
}

void EntryTableView::setup(const std::shared_ptr<AppFrame>& rootViewCtrl)
{
    rootViewCtrl_ = rootViewCtrl;
    tableView_value_ = std::make_shared<ui::TableView>(bounds(), ui::TableViewStyle::Plain);
    tableView_value_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    tableView_value_->setRowHeight(kRowHeight);
    tableView_value_->setBackgroundColor(ui::Color::clear());
    tableView_value_->layer().setShadowColor(ui::Color::black());
    tableView_value_->layer().setShadowOpacity(0.1);
    tableView_value_->layer().setShadowOffset({ 0, 2.5 });
    tableView_value_->layer().setShadowRadius(5);
    tableView_value_->setAccessibilityIdentifier(prefix_);
    auto me = self();
    tableView_value_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    addSubview(tableView_value_);
    bottomMargin_ = entryform::keyWindowBottomMargin();
    setDefaultValues();
    // The rows are loaded once, with the values they show: the table reloads as it is given its
    // data source, and not before (the setters above reload a table that has none yet). A hidden
    // form (the kind the Add screen does not show) makes its cells when it first shows, if ever.
    if (!isHidden())
        showRows();
}

void EntryTableView::showRows()
{
    if (!tableView_value_ || rowsShown_)
        return;
    rowsShown_ = true;
    tableView_value_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self()));
}

void EntryTableView::layoutSubviews()
{
    if (tableView_value_)
        tableView_value_->setFrame(bounds());
}

void EntryTableView::setDefaultValues()
{
    auto now = base::Clock::now();
    if (!numFormatter_) {
        if (auto root = rootViewCtrl_.lock())
            numFormatter_ = root->amountFormatter();
    }
    hasChanges_ = false;
    selectedCategory_ = getDefaultCategory();
    date_ = now;
    recurring_ = getDefaultRepeatType();
    isForever_ = true;
    recurring_until_ = now;
    notification_ = ReminderOffsets::kNoReminder;
    comments_.clear();
}

std::string EntryTableView::getDefaultCategory() const
{
    auto last = TransactionDraft::lastSavedCategory(
        isExpense_ ? TransactionDraft::Kind::Expense : TransactionDraft::Kind::Income);
    // The last one saved may have been deleted since, here or by another program.
    IncomeExpDBInterface store;
    if (last && !last->empty()
        && (isExpense_ ? store.isExpenseCategoryExist(*last) : store.isIncomeCategoryExist(*last)))
        return *last;
    auto frequent = isExpense_ ? FrequentExpenseCategoryControl().getAll() : FrequentIncomeCategoryControl().getAll();
    if (frequent && !frequent->empty())
        return frequent->front().name_;
    auto context = StoreContext::get();
    auto categories = isExpense_ ? ExpenseCategoryControl().getExpenseCategoryFromContext(context)
                                 : IncomeCategoryControl().getIncomeCategoryFromContext(context);
    if (!categories.empty())
        return categories.front()->text("name");
    return {};
}

void EntryTableView::askAboutFarDate(const std::string& question, std::function<void()> confirmed)
{
    std::weak_ptr<EntryTableView> weak = std::static_pointer_cast<EntryTableView>(sharedView());
    ConfirmAlert::show({ .title = base::L("Check the Date"),
        .message = question,
        .goAhead = base::L("Save"),
        .confirmed =
            [weak, confirmed] {
                auto form = weak.lock();
                if (!form)
                    return;
                form->farDateConfirmed_ = true;
                if (confirmed)
                    confirmed();
            },
        .backOut = base::L("Change Date") });
}

RepeatType EntryTableView::getDefaultRepeatType() const
{
    return RepeatType::all().front();
}

void EntryTableView::setNumFormatter_(const std::shared_ptr<base::NumberFormatter>& formatter)
{
    numFormatter_ = formatter;
}

void EntryTableView::setAmount(const base::Decimal& amount)
{
    amount_value_ = amount;
    if (tableView_value_)
        tableView_value_->reloadData();
}

std::string EntryTableView::detailText(Row row) const
{
    switch (row) {
    case Row::Amount: {
        const auto formatter = entryform::formFormatter(numFormatter_.get());
        return AmountFormatter::amountText(&formatter, amount_value_);
    }
    case Row::Category:
        return base::L(selectedCategory_);
    case Row::Date:
        return entryform::dateText(date_);
    case Row::Recurring:
        return base::L(recurring_.text());
    case Row::RecurringUntil:
        if (!isRepeat())
            return {};
        return isForever_ || !recurring_until_ ? base::L("Forever") : entryform::dateText(*recurring_until_);
    case Row::Notification:
        return base::L(notification_);
    case Row::Comments:
        return comments_;
    }
    return {};
}

int EntryTableView::numberOfRowsInSection(ui::TableView&, int)
{
    return int(entryform::rowsFor(isRepeat()).size());
}

std::shared_ptr<ui::TableViewCell> EntryTableView::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto row = entryform::rowAt(isRepeat(), indexPath.row).value_or(Row::Amount);
    auto cell = entryform::makeCell(tableView, prefix_, row, detailText(row));
    // The add screen's Amount row keeps the name its window test clicks by.
    if (row == Row::Amount && (prefix_ == "ExpenseTableView" || prefix_ == "IncomeTableView"))
        cell->setAccessibilityIdentifier("IncExpTransactionAmountRow");
    return cell;
}

std::optional<double> EntryTableView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

void EntryTableView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (auto row = entryform::rowAt(isRepeat(), indexPath.row))
        openRow(*row, indexPath.row);
}

void EntryTableView::openRow(Row row, int index)
{
    auto& table = *tableView_value_;
    ui::IndexPath path { 0, index };
    switch (row) {
    case Row::Amount:
        return showAmountView(table, path);
    case Row::Category:
        return showCategoryView(table, path);
    case Row::Date:
        return showDateView(table, path);
    case Row::Recurring:
        return showRecurringView(table, path);
    case Row::RecurringUntil:
        return showRecurringUntilView(table, path);
    case Row::Notification:
        return showNotificatioView(table, path);
    case Row::Comments:
        return showCommentsView(table, path);
    }
}

ui::View* EntryTableView::host() const
{
    return window();
}

ui::Rect EntryTableView::anchorFor(int index) const
{
    return entryform::popupAnchor(*tableView_value_, index, bottomMargin_);
}

void EntryTableView::showAmountView(ui::TableView&, const ui::IndexPath&)
{
    openAmountPopup();
}

std::shared_ptr<AmountView> EntryTableView::openAmountPopup()
{
    auto* window = host();
    if (!window)
        return nullptr;
    selectedIndex_ = Row::Amount;
    auto formatter = entryform::formFormatter(numFormatter_.get());
    auto popup = AmountView::create(window->bounds(), amount_value_, formatter);
    popup->setAmountDelegate_(std::static_pointer_cast<AmountViewDelegate>(self()));
    ui::presentOverlay(*window, popup);
    base::trace("Amount popup opened");
    return popup;
}

void EntryTableView::showCategoryView(ui::TableView&, const ui::IndexPath&)
{
    auto* window = host();
    if (!window)
        return;
    std::weak_ptr<EntryTableView> weak = self();
    EntryPickers::instance().openCategoryPopup(
        *window, selectedCategory_, isExpense_, [weak](const std::string& name, std::int64_t iconIdx) {
            if (auto form = weak.lock())
                form->didSelectCategory(name, iconIdx);
        });
    base::trace("Category popup opened");
}

void EntryTableView::showDateView(ui::TableView&, const ui::IndexPath& indexPath)
{
    openDatePopup(Row::Date, indexPath.row, date_);
}

void EntryTableView::openDatePopup(Row row, int index, base::Date date)
{
    auto* window = host();
    if (!window)
        return;
    selectedIndex_ = row;
    dateSelectionView_value_
        = VXDateSelectionView::create(window->bounds(), anchorFor(index), row == Row::RecurringUntil);
    dateSelectionView_value_->setDelegate_(std::static_pointer_cast<VXDateSelectionViewDelegate>(self()));
    dateSelectionView_value_->setDate(date);
    ui::presentOverlay(*window, dateSelectionView_value_);
    base::trace("Date popup opened");
}

void EntryTableView::showRecurringView(ui::TableView&, const ui::IndexPath& indexPath)
{
    auto* window = host();
    if (!window)
        return;
    std::weak_ptr<EntryTableView> weak = self();
    base::trace("Repeat popup opened");
    EntryPickers::instance().openRepeatTypePopup(
        *window, anchorFor(indexPath.row), recurring_, date_, [weak](RepeatType recurringType) {
            if (auto form = weak.lock())
                form->didSelectRecurringType(recurringType);
        });
}

void EntryTableView::showRecurringUntilView(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (!host())
        return;
    if (!recurring_until_)
        recurring_until_ = base::Clock::now();
    openDatePopup(Row::RecurringUntil, indexPath.row, *recurring_until_);
}

void EntryTableView::showNotificatioView(ui::TableView&, const ui::IndexPath& indexPath)
{
    auto* window = host();
    if (!window)
        return;
    auto popup = NotificationView::create(window->bounds(), anchorFor(indexPath.row), notification_);
    popup->setDelegate_(std::static_pointer_cast<NotificationViewDelegate>(self()));
    ui::presentOverlay(*window, popup);
    base::trace("Notification popup opened");
}

void EntryTableView::showCommentsView(ui::TableView&, const ui::IndexPath& indexPath)
{
    auto* window = host();
    if (!window)
        return;
    auto popup = CommentsView::create(window->bounds(), anchorFor(indexPath.row));
    popup->setDelegate_(std::static_pointer_cast<CommentsViewDelegate>(self()));
    popup->setComments(comments_);
    ui::presentOverlay(*window, popup);
    base::trace("Comments popup opened");
}

void EntryTableView::noteChange()
{
    hasChanges_ = true;
    didChangeValue();
}

void EntryTableView::askToSave()
{
    if (auto delegate = delegate_.lock())
        delegate->formDidAskToSave();
}

void EntryTableView::tellHasAmount()
{
    if (auto delegate = delegate_.lock())
        delegate->hasAmount(amount_value_ > base::Decimal());
}

void EntryTableView::didAmountEntered(const base::Decimal& amount)
{
    amount_value_ = amount;
    tableView_value_->reloadData();
    base::trace("Amount row shows: " + detailText(Row::Amount));
    tellHasAmount();
    noteChange();
}

void EntryTableView::didCancelButtonTapped()
{
    tellHasAmount();
}

void EntryTableView::didSelectCategory(const std::string& name, std::int64_t iconIdx)
{
    base::trace("Category chosen: " + name);
    selectedCategory_ = name;
    selectedIconIdx_ = iconIdx;
    tableView_value_->reloadData();
    noteChange();
}

void EntryTableView::didAllCategoryButtonTapped()
{
    if (auto index = entryform::indexOf(isRepeat(), Row::Category))
        showCategoryView(*tableView_value_, { 0, *index });
}

void EntryTableView::didDateSelected(base::Date date, bool isForever)
{
    if (selectedIndex_ == Row::Date) {
        if (date != date_)
            farDateConfirmed_ = false;
        date_ = date;
    } else if (selectedIndex_ == Row::RecurringUntil) {
        if (!isForever && RepetitionEnd::isBeforeStart(date_, date)) {
            entryform::showEndDateWarning();
            return;
        }
        isForever_ = isForever;
        if (isForever)
            recurring_until_.reset();
        else
            recurring_until_ = date;
    }
    tableView_value_->reloadData();
    noteChange();
    if (selectedIndex_ == Row::Date)
        base::trace("Date row shows: " + detailText(Row::Date));
}

void EntryTableView::didSelectRecurringType(RepeatType recurringType)
{
    recurring_ = recurringType;
    base::trace("Repeat type chosen: " + std::string(recurringType.text()));
    tableView_value_->reloadData();
    noteChange();
}

void EntryTableView::didSelectNotification(const std::string& notification)
{
    notification_ = notification;
    base::trace("Notification chosen: " + notification);
    tableView_value_->reloadData();
    noteChange();
}

void EntryTableView::didCommentsEntered(const std::string& comments)
{
    comments_ = comments;
    tableView_value_->reloadData();
    noteChange();
    base::trace("Comments row shows: " + comments_);
}

TransactionDraft EntryTableView::draft(const std::shared_ptr<AccountRecord>& account) const
{
    TransactionDraft draft;
    draft.kind_ = isExpense_ ? TransactionDraft::Kind::Expense : TransactionDraft::Kind::Income;
    draft.account_ = account;
    draft.amount_ = amount_value_;
    draft.category_ = selectedCategory_;
    draft.categoryIconIdx_ = selectedIconIdx_;
    draft.date_ = date_;
    draft.recurringType_ = recurring_;
    if (!isForever_)
        draft.recurringUntil_ = recurring_until_;
    draft.notification_ = notification_;
    draft.comments_ = comments_;
    draft.farDateConfirmed_ = farDateConfirmed_;
    return draft;
}

bool EntryTableView::save(const std::shared_ptr<AccountRecord>& account, std::function<void()> confirmed,
    std::function<void(const base::Status&)> done)
{
    if (save_.isSaving())
        return false;
    const auto transaction = draft(account);
    if (auto refusal = transaction.refusal(); !refusal.empty()) {
        switch (transaction.problem()) {
        case TransactionDraft::Problem::EndDate:
            entryform::showEndDateWarning();
            break;
        case TransactionDraft::Problem::FarDate:
            askAboutFarDate(refusal, std::move(confirmed));
            break;
        default:
            entryform::showMessage(refusal);
            break;
        }
        return false;
    }
    // Whatever follows the latest entry (History opens on its period) moves to now, whatever the
    // save answers.
    TransactionSavedNotice::post(base::Clock::now());
    struct Saved {
        TransactionDraft::Outcome outcome;
        base::Status reminder;
    };
    std::weak_ptr<EntryTableView> weak = self();
    return save_.start<Saved>(
        [transaction] {
            Saved saved;
            saved.outcome = transaction.save(&saved.reminder);
            return saved;
        },
        [weak, transaction, done = std::move(done)](Saved saved) {
            auto form = weak.lock();
            const bool deleted = saved.outcome.problem == TransactionDraft::Problem::AccountDeleted
                || saved.outcome.problem == TransactionDraft::Problem::CategoryDeleted;
            if (deleted && form) {
                form->offerAnotherChoice(saved.outcome);
            } else if (!saved.outcome) {
                base::log("A new transaction was not saved: " + saved.outcome.message());
                entryform::showFailure(transaction.isEditing() ? FailureText::Operation::EditTransaction
                                                               : FailureText::Operation::SaveTransaction,
                    saved.outcome.status);
            } else if (!saved.reminder) {
                entryform::showReminderNotMade(saved.reminder);
            }
            if (form && done)
                done(saved.outcome.status);
        });
}

void EntryTableView::offerAnotherChoice(const TransactionDraft::Outcome& refused)
{
    const bool account = refused.problem == TransactionDraft::Problem::AccountDeleted;
    base::trace("Save refused: " + refused.refusal());
    std::weak_ptr<EntryTableView> weak = self();
    // Choosing again is what the user came for: Enter takes it, Escape keeps the form as it is.
    auto alert = ConfirmAlert::make({ .message = refused.refusal(),
        .goAhead = base::L(account ? "Choose Account" : "Choose Category"),
        .confirmed = [weak, account] {
            auto form = weak.lock();
            if (!form)
                return;
            if (!account) {
                form->didAllCategoryButtonTapped();
            } else if (auto delegate = form->delegate_.lock()) {
                delegate->formDidAskToChooseAccount();
            }
        } });
    alert->setPreferredAction(alert->actions().front());
    alert->show();
}
