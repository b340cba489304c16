#include "recurring/screens/RecurringAccTransferViewCtrl.h"

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/NavigationController.h"

#include "accounts/AmountFormatter.h"
#include "recurring/AutoTransactionController.h"
#include "recurring/screens/RecurringAccTransferEditViewCtrl.h"
#include "recurring/screens/RecurringScreenStyle.h"
#include "recurring/screens/RecurringTransferCell.h"

namespace {

constexpr double kTransferRowHeight = 90;

} // namespace

void RecurringAccTransferViewCtrl::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    loadList(base::L("Recurring Account Transfer"), RecurringScreenStyle::TableWidth::AppContent);
    // Out of view, viewWillAppear reloads anyway.
    std::weak_ptr<RecurringAccTransferViewCtrl> weak
        = std::static_pointer_cast<RecurringAccTransferViewCtrl>(sharedController());
    storeRefresher_ = ScreenRefresher(sharedController(), [weak] {
        if (auto list = weak.lock())
            list->updateView();
    });
}

void RecurringAccTransferViewCtrl::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    updateView();
}

void RecurringAccTransferViewCtrl::updateView()
{
    // Every account's transfers, each row naming both its accounts: a transfer between two other
    // accounts than the default one repeats as much as any other.
    transfers_ = AutoTransactionController().getRecurringAccTransfers().value_or(
        std::vector<std::shared_ptr<RecurringAccountTransfer>> {});
    tableView_->reloadData();
    base::trace("Recurring transfers shown: " + std::to_string(transfers_.size()));
}

int RecurringAccTransferViewCtrl::numberOfRowsInSection(ui::TableView&, int)
{
    return std::max(1, static_cast<int>(transfers_.size()));
}

std::optional<double> RecurringAccTransferViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kTransferRowHeight;
}

std::shared_ptr<ui::View> RecurringAccTransferViewCtrl::viewForFooterInSection(ui::TableView&, int)
{
    return std::make_shared<ui::View>();
}

std::shared_ptr<ui::TableViewCell> RecurringAccTransferViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<RecurringTransferCell>(tableView.dequeueReusableCellWithIdentifier("Cell"));
    if (!cell)
        cell = std::make_shared<RecurringTransferCell>(kTransferRowHeight);
    if (transfers_.empty()) {
        cell->showMessage(base::L("No Recurring Account Transfer available"));
        return cell;
    }
    const auto& transfer = transfers_.at(static_cast<std::size_t>(indexPath.row));
    auto from = transfer->object("fromAccount");
    auto to = transfer->object("toAccount");
    RecurringTransferCell::Transfer shown;
    shown.date = RecurringScreenStyle::mediumDate(transfer->date("startDate"));
    // In the currency of the account the transfer leaves, as its editor shows it.
    auto formatter = from ? AmountFormatter().getNumberFormatter(from) : nullptr;
    shown.amount
        = formatter ? AmountFormatter::amountText(formatter.get(), transfer->decimal("amount")) : amountText(*transfer);
    shown.fromName = from ? from->text("name") : "";
    shown.toName = to ? to->text("name") : "";
    shown.comments = transfer->text("comments");
    shown.expired = transfer->integer("expired") != 0;
    cell->showTransfer(shown);
    return cell;
}

std::optional<ui::IndexPath> RecurringAccTransferViewCtrl::willSelectRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath)
{
    if (transfers_.empty() || indexPath.row >= static_cast<int>(transfers_.size()))
        return std::nullopt;
    return indexPath;
}

void RecurringAccTransferViewCtrl::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (transfers_.empty() || indexPath.row >= static_cast<int>(transfers_.size()))
        return;
    auto editor = std::make_shared<RecurringAccTransferEditViewCtrl>();
    editor->setRootViewCtrl_(rootViewCtrl_);
    editor->setRecuAcTransfer_(transfers_.at(static_cast<std::size_t>(indexPath.row)));
    if (auto* navigation = navigationController())
        navigation->pushViewController(editor, true);
}
