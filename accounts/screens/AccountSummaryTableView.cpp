#include "accounts/screens/AccountSummaryTableView.h"

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include "accounts/screens/AccountEditView.h"
#include "accounts/screens/AccountSummaryManager.h"
#include "accounts/screens/CurrencyListView.h"
#include "interface/ConfirmAlert.h"
#include "interface/MessageAlert.h"
#include "store/AccountManager.h"

namespace {

// The swipe colours: orange for "Set As Default", red for "Delete".
const ui::Color kDefaultSwipeColor = ui::Color::fromRGBA8(255, 83, 34);
const ui::Color kDeleteSwipeColor = ui::Color::fromRGBA8(255, 0, 0);
constexpr double kEstimatedRowHeight = 190;

} // namespace

AccountSummaryTableView::AccountSummaryTableView(const ui::Rect& frame)
    : AccountListTableView(frame)
{
}

void AccountSummaryTableView::setup(std::weak_ptr<AppFrame> root)
{
    rootViewCtrl_ = root;
    addTable("accounts.summary", kEstimatedRowHeight);

    accountSummaryManager_ = std::make_shared<AccountSummaryManager>();
    accountSummaryManager_->setRootViewCtrl_(root);
    loadAccount();
}

void AccountSummaryTableView::loadAccount()
{
    accounts_ = AccountManager().getAccountOrder();
    if (!table_)
        return;
    table_->setEditing(false, true);
    table_->reloadData();
    base::trace("Account cards listed: " + std::to_string(accounts_.size()));
}

std::shared_ptr<AccountRecord> AccountSummaryTableView::accountAt(int row) const
{
    if (row < 0 || row >= int(accounts_.size()))
        return nullptr;
    return accounts_[std::size_t(row)];
}

std::shared_ptr<ui::TableViewCell> AccountSummaryTableView::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<AccountSwipeTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(AccountSwipeTableViewCell::kCellIdentifier));
    if (!cell) {
        cell = std::make_shared<AccountSwipeTableViewCell>();
        cell->setAccHelper(accountSummaryManager_);
        cell->setSwipeDelegate_(std::static_pointer_cast<AccountSummaryTableView>(sharedView()));
    }
    const int row = indexPath.row;
    cell->setTags(row);
    cell->updateCellView(accountAt(row));

    std::weak_ptr<AccountSummaryTableView> weak = std::static_pointer_cast<AccountSummaryTableView>(sharedView());
    cell->setSwipeGestureWithView(getSwipeView(base::L("Set As ") + "\n" + base::L("Default"), "account_white.png"),
        kDefaultSwipeColor, ui::SwipeTriggerMode::SlidesBack,
        { ui::SwipeTriggerDirection::Right, ui::SwipeTrigger::First },
        [weak, row](ui::SwipeTriggerTableViewCell&, ui::SwipeTriggerState, ui::SwipeTriggerMode) {
            if (auto list = weak.lock()) {
                list->selectedIndex_ = row;
                list->setDefaultAccount();
            }
        });
    cell->setSwipeGestureWithView(getSwipeView(base::L("Delete"), "trash_white.png"), kDeleteSwipeColor,
        ui::SwipeTriggerMode::SlidesBack, { ui::SwipeTriggerDirection::Left, ui::SwipeTrigger::First },
        [weak, row](ui::SwipeTriggerTableViewCell&, ui::SwipeTriggerState, ui::SwipeTriggerMode) {
            if (auto list = weak.lock()) {
                list->selectedIndex_ = row;
                list->deleteAccount(list->accountAt(row));
            }
        });
    return cell;
}

std::shared_ptr<ui::View> AccountSummaryTableView::getSwipeView(
    const std::string& title, const std::string& image) const
{
    auto view = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { 150, 80 } });
    auto imageView = std::make_shared<ui::ImageView>(ui::Image::named(image));
    imageView->setFrame({ { 0, 0 }, { 150, 50 } });
    imageView->setContentMode(ui::ContentMode::Center);
    view->addSubview(imageView);
    auto label = std::make_shared<ui::Label>(ui::Rect { { 5, 30 }, { 140, 60 } });
    label->setText(title);
    label->setTextColor(ui::Color::withWhite(1, 0.95));
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setFont(ui::Font::named("Avenir-Book", 15));
    label->setNumberOfLines(2);
    view->addSubview(label);
    return view;
}

void AccountSummaryTableView::setDefaultAccount()
{
    auto account = accountAt(selectedIndex_);
    if (!account || account->integer("isDefault") == 1)
        return;
    std::weak_ptr<AccountSummaryTableView> weak = std::static_pointer_cast<AccountSummaryTableView>(sharedView());
    accountSummaryManager_->setAsDefault(account, [weak](bool) {
        if (auto list = weak.lock(); list && list->table_)
            list->table_->reloadData();
    });
}

void AccountSummaryTableView::deleteAccount(const std::shared_ptr<AccountRecord>& account)
{
    if (!account)
        return;
    if (accountSummaryManager_->isDefaultAccount(account)) {
        MessageAlert::show(base::L("Warning"),
            base::L("You cannot remove the default account. Please select a non default account to delete"));
        return;
    }
    std::weak_ptr<AccountSummaryTableView> weak = std::static_pointer_cast<AccountSummaryTableView>(sharedView());
    // The question names the account: a swipe on the wrong card must not delete it unnoticed.
    ConfirmAlert::show({ .title = base::L("Warning"),
        .message = base::L("The account \"%@\" and all of its transactions will be deleted. Do you want to proceed?",
            { account->text("name") }),
        .goAhead = base::L("OK"),
        .confirmed = [weak, account] {
            auto list = weak.lock();
            if (!list)
                return;
            list->accountSummaryManager_->deleteAccount(account, [weak](const base::Status& status) {
                if (!status.isOk()) {
                    base::log("AccountSummaryTableView -> the account was not deleted: " + status.message());
                    AccountSummaryManager::showMessage(base::L("The account could not be deleted."));
                }
                if (auto shown = weak.lock())
                    shown->loadAccount();
            });
        } });
}

ui::Rect AccountSummaryTableView::windowFrame() const
{
    if (auto* w = window())
        return { { 0, 0 }, w->bounds().size };
    return { { 0, 0 }, bounds().size };
}

void AccountSummaryTableView::didRenameAccountButtonTapped(ui::Button& button)
{
    const int row = button.tag() - AccountSwipeTableViewCell::kRenameTagBase;
    auto account = accountAt(row);
    auto* host = window();
    if (!account || !host)
        return;
    selectedIndex_ = row;
    auto popup = AccountEditView::make(windowFrame(), account, rootViewCtrl_);
    popup->setAccountDelegate_(std::static_pointer_cast<AccountSummaryTableView>(sharedView()));
    host->presentOverlay(popup);
}

void AccountSummaryTableView::didChangeCurrencyButtonTapped(ui::Button& button)
{
    const int row = button.tag() - AccountSwipeTableViewCell::kCurrencyTagBase;
    auto account = accountAt(row);
    auto* host = window();
    if (!account || !host)
        return;
    selectedIndex_ = row;
    auto popup = CurrencyListView::make(windowFrame(), account, rootViewCtrl_);
    popup->setCurrencyDelegate_(std::static_pointer_cast<AccountSummaryTableView>(sharedView()));
    host->presentOverlay(popup);
}

void AccountSummaryTableView::didResetButtonTapped(ui::Button& button)
{
    const int row = button.tag() - AccountSwipeTableViewCell::kResetTagBase;
    auto account = accountAt(row);
    if (!account)
        return;
    selectedIndex_ = row;
    std::weak_ptr<AccountSummaryTableView> weak = std::static_pointer_cast<AccountSummaryTableView>(sharedView());
    accountSummaryManager_->resetAccount(account, [weak](const base::Status& done) {
        if (auto list = weak.lock(); list && done && list->table_)
            list->table_->reloadData();
    });
}

void AccountSummaryTableView::didDeleteButtonTapped(ui::Button& button)
{
    // The card names its account; the row tags only follow the rows they were last given.
    const ui::View* view = &button;
    const AccountSwipeTableViewCell* cell = nullptr;
    while (view && !cell) {
        cell = dynamic_cast<const AccountSwipeTableViewCell*>(view);
        view = view->superview();
    }
    if (!cell || cell->accountId_().empty())
        return;
    auto account = AccountManager().getAccount(cell->accountId_());
    if (!account)
        return;
    for (std::size_t i = 0; i < accounts_.size(); ++i) {
        if (accounts_[i] == account)
            selectedIndex_ = int(i);
    }
    deleteAccount(account);
}

void AccountSummaryTableView::didCurrencySelected()
{
    table_->reloadData();
}

void AccountSummaryTableView::didAccountUpdated()
{
    loadAccount();
}
