#include "accounts/screens/SelectAccountViewCtrl.h"

#include "platform/base/Localization.h"
#include "platform/ui/TableViewCell.h"

#include "interface/AppTheme.h"
#include "interface/accounts/AccountScreenParts.h"
#include "interface/accounts/PickerTick.h"
#include "store/AccountManager.h"

namespace {

constexpr double kRowHeight = 50;

using accountparts::theme;

} // namespace

void SelectAccountViewCtrl::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    setTitle(base::L("Select Account"));
    const auto current = theme();
    view()->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    tableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::InsetGrouped);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setContentInset({ 5, 0, 0, 0 });
    tableView_->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    tableView_->setSeparatorColor(current->bg_color_set_.non_text_bg_color_);
    auto self = std::static_pointer_cast<SelectAccountViewCtrl>(sharedController());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
}

void SelectAccountViewCtrl::viewWillAppear(bool animated)
{
    updateView();
    ui::ViewController::viewWillAppear(animated);
}

void SelectAccountViewCtrl::updateView()
{
    accountListArr_ = AccountManager().getAccountList();
    if (tableView_)
        tableView_->reloadData();
}

int SelectAccountViewCtrl::numberOfRowsInSection(ui::TableView&, int)
{
    return int(accountListArr_.size());
}

std::shared_ptr<ui::TableViewCell> SelectAccountViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= int(accountListArr_.size()))
        return makeAccountPickerCell(tableView, nullptr, false, "");
    const auto& account = accountListArr_[std::size_t(indexPath.row)];
    return makeAccountPickerCell(
        tableView, account, selectedAccount_ && account == selectedAccount_, "SelectAccountViewCtrl.tick");
}

void SelectAccountViewCtrl::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= int(accountListArr_.size()))
        return;
    if (auto delegate = delegate_.lock())
        delegate->selectAccountViewController(*this, accountListArr_[std::size_t(indexPath.row)]);
}
