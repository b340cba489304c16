#include "history/screens/RecentTransactionViewController.h"

#include <algorithm>

#include "platform/base/Localization.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationItem.h"

#include "accounts/AmountFormatter.h"
#include "history/HistoryController.h"
#include "history/screens/HistorySwipeTableViewCell.h"
#include "history/screens/RecentList.h"
#include "history/screens/TransactionRowViews.h"
#include "interface/AppFrame.h"
#include "interface/AppThemeConfig.h"
#include "interface/VXBackButton.h"

namespace {

// The message of an empty list: across the top of the list, clear of the sides.
constexpr double kEmptyInset = 20;
constexpr double kEmptyTop = 40;
constexpr double kEmptyHeight = 50;

} // namespace

RecentTransactionViewController::RecentTransactionViewController()
{
    setTitle(recentlist::title());
}

RecentTransactionViewController::~RecentTransactionViewController() = default;

std::shared_ptr<RecentTransactionViewController> RecentTransactionViewController::self()
{
    return std::static_pointer_cast<RecentTransactionViewController>(shared_from_this());
}

void RecentTransactionViewController::viewDidLoad()
{
    const auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    std::weak_ptr<RecentTransactionViewController> weak = self();
    auto back = std::make_shared<VXBackButton>(ui::Rect { 8, 0, 80, 50 }, base::L("Back"));
    back->addAction(
        [weak](ui::Control&) {
            if (auto screen = weak.lock())
                screen->backButtonTapped();
        },
        ui::ControlEvents::TouchUpInside);
    navigationItem().setLeftBarButtonItem(back);
    historyCrl_ = std::make_shared<HistoryController>();
    amountFormatter_ = std::make_shared<AmountFormatter>();
    colors_ = transactionrows::iconColors();
    tableView_ = std::make_shared<ui::TableView>(view()->bounds());
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    tableView_->setRowHeight(ui::TableView::kAutomaticDimension);
    tableView_->setEstimatedRowHeight(transactionrows::kEstimatedRowHeight);
    tableView_->registerCellClass(
        HistorySwipeTableViewCell::kReuseIdentifier, [] { return std::make_shared<HistorySwipeTableViewCell>(); });
    tableView_->setDataSource(weak);
    tableView_->setDelegate(weak);
    tableView_->setAccessibilityIdentifier("recent.table");
    view()->addSubview(tableView_);

    const auto bounds = view()->bounds();
    emptyLabel_ = std::make_shared<ui::Label>(
        ui::Rect { kEmptyInset, kEmptyTop, std::max(0.0, bounds.size.width - 2 * kEmptyInset), kEmptyHeight });
    emptyLabel_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    emptyLabel_->setFont(ui::Font::named("Avenir-Medium", 16));
    emptyLabel_->setTextAlignment(ui::TextAlignment::Center);
    emptyLabel_->setNumberOfLines(2);
    emptyLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    emptyLabel_->setText(recentlist::emptyListText());
    emptyLabel_->setHidden(true);
    view()->addSubview(emptyLabel_);
    // Out of view, viewWillAppear loads anyway.
    storeRefresher_ = recentlist::followStore(self(), &RecentTransactionViewController::loadTableView);
}

void RecentTransactionViewController::showEmptyMessageIfNeeded()
{
    if (emptyLabel_)
        emptyLabel_->setHidden(!transactionsArr_.empty());
}

void RecentTransactionViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    if (auto root = rootViewCtrl_.lock())
        selectedAccount_ = root->defaultAccount();
    selectedAmountFormatter_ = selectedAccount_ ? amountFormatter_->getNumberFormatter(selectedAccount_) : nullptr;
    loadTableView();
}

void RecentTransactionViewController::loadTableView()
{
    if (!isViewLoaded())
        return;
    transactionsArr_ = recentlist::defaultAccountRows(rootViewCtrl_);
    tableView_->reloadData();
    showEmptyMessageIfNeeded();
}

void RecentTransactionViewController::backButtonTapped()
{
    dismissViewController(true);
}

int RecentTransactionViewController::numberOfRowsInSection(ui::TableView&, int)
{
    return int(transactionsArr_.size());
}

std::string RecentTransactionViewController::identityForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto& rows = transactionsArr_;
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= rows.size())
        return {};
    return rows[std::size_t(indexPath.row)].identity();
}

std::shared_ptr<ui::TableViewCell> RecentTransactionViewController::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = std::static_pointer_cast<HistorySwipeTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(HistorySwipeTableViewCell::kReuseIdentifier));
    const auto& row = transactionsArr_.at(std::size_t(indexPath.row));
    std::weak_ptr<RecentTransactionViewController> weak = self();
    transactionrows::configure(*cell, row, indexPath.row, colors_, selectedAmountFormatter_, self(), [weak, row] {
        if (auto screen = weak.lock())
            screen->confirmDeletion(row);
    });
    return cell;
}

void RecentTransactionViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= transactionsArr_.size())
        return;
    selectedRow_ = transactionsArr_[std::size_t(indexPath.row)];
    auto rect = tableView.convertRect(tableView.rectForRowAtIndexPath(indexPath), tableView.superview());
    rect.origin.y += 64;
    if (auto delegate = delegate_.lock())
        delegate->recentTransactionsOpenRow(*this, *selectedRow_, rect, !selectedRow_->isIncome());
}

void RecentTransactionViewController::didDeleteBtnTapped(int row)
{
    if (row >= 0 && std::size_t(row) < transactionsArr_.size())
        confirmDeletion(transactionsArr_[std::size_t(row)]);
}

void RecentTransactionViewController::didDeleteTapped()
{
    if (selectedRow_)
        confirmDeletion(*selectedRow_);
}

void RecentTransactionViewController::confirmDeletion(const HistoryRow& row)
{
    transactionrows::askToDelete(self(), row, &RecentTransactionViewController::tableView_);
}

void RecentTransactionViewController::deleteRecordFromTableView(const HistoryRow& row)
{
    if (row.isGone()) {
        loadTableView();
        return;
    }
    transactionrows::deleteFromStore(self(), row, &RecentTransactionViewController::loadTableView);
    if (const auto index = transactionrows::removeRow(transactionsArr_, row))
        transactionrows::deleteTableRow(*tableView_, *index);
    showEmptyMessageIfNeeded();
    transactionrows::loadAgainAfterDeletion(self());
}
