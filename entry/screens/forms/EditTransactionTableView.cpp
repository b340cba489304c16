#include "entry/screens/forms/EditTransactionTableView.h"

#include "platform/base/Clock.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/TableViewCell.h"

#include "interface/AppThemeConfig.h"
#include "interface/DeleteTableViewCell.h"
#include "recurring/TransactionEditControl.h"

namespace {

constexpr int kFormFieldSection = 0;
constexpr int kFormDeleteSection = 1;
constexpr double kHeaderHeight = 0.001;

} // namespace

EditTransactionTableView::EditTransactionTableView(bool isExpense)
    : EntryTableView(isExpense, isExpense ? "EditExpenseTableView" : "EditIncomeTableView")
{
}

void EditTransactionTableView::setup(
    const std::shared_ptr<AppFrame>& rootViewCtrl, const std::shared_ptr<data::Object>& row)
{
    row_ = row;
    EntryTableView::setup(rootViewCtrl);
    // The list lies in a popup, not on a screen with a title: it is named as the popup is.
    if (tableView_())
        tableView_()->setAccessibilityLabel(base::L(isExpense() ? "Edit Expense" : "Edit Income"));
    if (!row_)
        return;
    selectedAccount_value_ = row_->object("account");
    auto recurringType = TransactionEditControl::recurringTypeOf(row_);
    auto endDate = TransactionEditControl::endDateOf(row_);
    loadValues(row_->decimal("amount"), row_->text("category"), row_->date("date"), recurringType, endDate,
        TransactionEditControl::reminderTextOf(row_), row_->text("comments"));
    tableView_()->reloadData();
}

int EditTransactionTableView::numberOfSectionsInTableView(ui::TableView&)
{
    return 2;
}

int EditTransactionTableView::numberOfRowsInSection(ui::TableView& tableView, int section)
{
    if (section == kFormDeleteSection)
        return 1;
    return EntryTableView::numberOfRowsInSection(tableView, section);
}

std::shared_ptr<ui::TableViewCell> EditTransactionTableView::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    if (indexPath.section == kFormDeleteSection) {
        auto cell = tableView.dequeueReusableCellWithIdentifier("kCell");
        if (!cell) {
            cell = std::make_shared<DeleteTableViewCell>(ui::TableViewCellStyle::Default, "kCell",
                ui::Rect { { 0, 0 }, { tableView.bounds().size.width, kRowHeight } });
            cell->setBackgroundColor(ui::Color::clear());
            cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
            cell->setAccessibilityIdentifier(identifierPrefix() + ".Delete");
        }
        return cell;
    }
    auto cell = EntryTableView::cellForRowAtIndexPath(tableView, indexPath);
    // A reminder only matters for a date still to come; the row still opens its popup.
    if (entryform::rowAt(isRepeat(), indexPath.row) == Row::Notification && !(date() > base::Clock::now()))
        cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    return cell;
}

std::optional<double> EditTransactionTableView::heightForHeaderInSection(ui::TableView&, int)
{
    return kHeaderHeight;
}

std::optional<double> EditTransactionTableView::heightForFooterInSection(ui::TableView&, int)
{
    return isExpense() ? 20 : 10;
}

void EditTransactionTableView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    if (indexPath.section != kFormDeleteSection) {
        EntryTableView::didSelectRowAtIndexPath(tableView, indexPath);
        return;
    }
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (auto delegate = delegate_.lock())
        delegate->didDeleteTapped();
}

void EditTransactionTableView::askToSave()
{
    if (auto delegate = delegate_.lock())
        delegate->formDidAskToSave();
}

void EditTransactionTableView::didChangeValue()
{
    if (auto delegate = delegate_.lock())
        delegate->didAccountUpdated();
}

bool EditTransactionTableView::update(std::function<void(bool saved)> ended)
{
    if (isSaving())
        return false;
    auto edit = draft(selectedAccount_value_);
    edit.row_ = row_;
    if (const auto problem = edit.problem(); problem != TransactionDraft::Problem::None) {
        (void)tellOutcome({ .problem = problem, .status = edit.validate() });
        return false;
    }
    // The edit commits and flushes on a worker; the popup waits for the answer.
    return backgroundSave().start<TransactionDraft::Outcome>([edit] { return edit.save(); },
        [ended = std::move(ended)](TransactionDraft::Outcome outcome) {
            const bool saved = tellOutcome(outcome);
            if (ended)
                ended(saved);
        });
}

bool EditTransactionTableView::tellOutcome(const TransactionDraft::Outcome& saved)
{
    switch (saved.problem) {
    case TransactionDraft::Problem::None:
        return true;
    case TransactionDraft::Problem::EndDate:
        entryform::showEndDateWarning();
        return false;
    case TransactionDraft::Problem::NotSaved:
        base::log("The edit was not saved: " + saved.message());
        entryform::showFailure(FailureText::Operation::EditTransaction, saved.status);
        return false;
    default:
        entryform::showMessage(saved.refusal());
        return false;
    }
}
