#include "recurring/screens/RecurringTransViewCtrl.h"

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/NavigationController.h"

#include "accounts/AmountFormatter.h"
#include "interface/AppCentral.h"
#include "interface/AppFrame.h"
#include "interface/DeviceInfo.h"
#include "recurring/AutoTransactionController.h"
#include "recurring/screens/RecurringScreenStyle.h"
#include "recurring/screens/RecurringTransCell.h"
#include "recurring/screens/RecurringTransEditViewCtrl.h"

namespace {

constexpr double kRowHeight = 80;
constexpr double kHeaderHeight = 40;
constexpr double kTableHeaderHeight = 35;

} // namespace

void RecurringTransViewCtrl::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    loadList(base::L("Recurring Income & Expense"), RecurringScreenStyle::TableWidth::FollowsView);
    tableView_->setTableHeaderView(std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { 0, kTableHeaderHeight } }));
    // Out of view, viewWillAppear reloads anyway.
    std::weak_ptr<RecurringTransViewCtrl> weak = std::static_pointer_cast<RecurringTransViewCtrl>(sharedController());
    storeRefresher_ = ScreenRefresher(sharedController(), [weak] {
        if (auto list = weak.lock())
            list->updateView();
    });
}

void RecurringTransViewCtrl::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    updateView();
}

void RecurringTransViewCtrl::updateView()
{
    incomes_.clear();
    expenses_.clear();
    // Every account's repetitions, each row naming its account: a bill of another account than
    // the default one is as much a repetition of the user's as any other.
    auto all = AutoTransactionController().getRecurringTansactions();
    for (const auto& recurring : all.value_or(std::vector<std::shared_ptr<RecurringTransactions>> {})) {
        auto type = recurring->text("transactionType");
        if (type == "Income")
            incomes_.push_back(recurring);
        else if (type == "Expense")
            expenses_.push_back(recurring);
    }
    tableView_->reloadData();
    base::trace("Recurring list shown: " + std::to_string(incomes_.size()) + " incomes, "
        + std::to_string(expenses_.size()) + " expenses");
}

int RecurringTransViewCtrl::numberOfSectionsInTableView(ui::TableView&)
{
    return 2;
}

int RecurringTransViewCtrl::numberOfRowsInSection(ui::TableView&, int index)
{
    return std::max(1, static_cast<int>(section(index).size()));
}

std::optional<double> RecurringTransViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

std::optional<double> RecurringTransViewCtrl::heightForHeaderInSection(ui::TableView&, int)
{
    return kHeaderHeight;
}

std::shared_ptr<ui::View> RecurringTransViewCtrl::viewForHeaderInSection(ui::TableView&, int index)
{
    double width = AppCentral::instance().appScreenWidth();
    auto header = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { width, kHeaderHeight } });
    header->addSubview(
        RecurringScreenStyle::headerLabel(base::L(index == 0 ? "Recurring Incomes" : "Recurring Expenses"), width));
    return header;
}

std::shared_ptr<ui::View> RecurringTransViewCtrl::viewForFooterInSection(ui::TableView&, int)
{
    return std::make_shared<ui::View>();
}

std::shared_ptr<ui::TableViewCell> RecurringTransViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<RecurringTransCell>(tableView.dequeueReusableCellWithIdentifier("Cell"));
    if (!cell)
        cell = std::make_shared<RecurringTransCell>(kRowHeight);
    const auto& rows = section(indexPath.section);
    if (rows.empty()) {
        cell->showMessage(
            base::L(indexPath.section == 0 ? "No Recurring Income available" : "No Recurring Expense available"));
        return cell;
    }
    const auto& recurring = rows.at(static_cast<std::size_t>(indexPath.row));
    RecurringTransCell::Item item;
    item.date = RecurringScreenStyle::mediumDate(recurring->date("startDate"));
    item.category = recurring->text("category");
    item.comments = recurring->text("comments");
    auto account = recurring->object("account");
    item.account = account ? account->text("name") : std::string();
    // In the template's own account's currency, which need not be the default account's.
    auto formatter = account ? AmountFormatter().getNumberFormatter(account) : nullptr;
    item.amount = formatter ? AmountFormatter::amountText(formatter.get(), recurring->decimal("amount"))
                            : amountText(*recurring);
    item.icon = recurring->text("transactionType") == "Income" ? "incomehistory.png" : "expensehistory.png";
    item.expired = recurring->integer("expired") != 0;
    cell->showItem(item);
    return cell;
}

std::optional<ui::IndexPath> RecurringTransViewCtrl::willSelectRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath)
{
    if (section(indexPath.section).empty())
        return std::nullopt;
    return indexPath;
}

void RecurringTransViewCtrl::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto& rows = section(indexPath.section);
    if (rows.empty() || indexPath.row >= static_cast<int>(rows.size()))
        return;
    auto editor = std::make_shared<RecurringTransEditViewCtrl>();
    editor->setRootViewCtrl_(rootViewCtrl_);
    editor->setRecurringTransRec_(rows.at(static_cast<std::size_t>(indexPath.row)));
    if (DeviceInfo::getDeviceType() == "iPad") {
        // The list stays on screen under the sheet and does not appear again when it closes.
        std::weak_ptr<RecurringTransViewCtrl> weak
            = std::static_pointer_cast<RecurringTransViewCtrl>(sharedController());
        editor->setCloseHandler([weak] {
            if (auto list = weak.lock())
                list->updateView();
        });
        auto navigation = ui::NavigationController::withRootViewController(editor);
        navigation->setModalPresentationStyle(ui::ModalPresentationStyle::PageSheet);
        presentViewController(navigation, true);
        return;
    }
    if (auto* navigation = navigationController())
        navigation->pushViewController(editor, true);
}
