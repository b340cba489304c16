#include "settings/screens/AccountSettingsViewController.h"

#include <array>

#include "platform/base/Localization.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include "interface/AppFrame.h"
#include "interface/AppThemeConfig.h"
#include "interface/ScreenDestinations.h"
#include "interface/ThemedTableViewCell.h"
#include "interface/VXShadowTableViewCell.h"
#include "settings/screens/AccountOptionsViewCtrl.h"
#include "settings/screens/CurrencyListTableViewCtrl.h"
#include "settings/screens/SettingsScreenStyle.h"

namespace {

constexpr double kAccountRowHeight = 50;

struct AccountMenuRow {
    const char* text;
    const char* icon;
};

const std::array<AccountMenuRow, 3> kAccountRows { {
    { "Account Options", "accountoption.png" },
    { "Categories", "category.png" },
    { "Select Currency", "currency.png" },
} };

} // namespace

AccountSettingsViewController::AccountSettingsViewController()
{
    setTitle(base::L("Account Settings"));
}

void AccountSettingsViewController::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
    auto self = std::static_pointer_cast<AccountSettingsViewController>(sharedController());
    tableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::InsetGrouped);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    SettingsScreenStyle::styleTable(*tableView_);
    view()->addSubview(tableView_);
    std::weak_ptr<AccountSettingsViewController> weak = self;
    SettingsScreenStyle::addBackButton(*this, 8, [weak] {
        if (auto screen = weak.lock())
            screen->backButtonTapped();
    });
    // The default account's currency may change anywhere: the list this menu pushes, the
    // account's own currency list, another program.
    storeRefresher_ = ScreenRefresher(self, [weak] {
        if (auto screen = weak.lock())
            screen->tableView_->reloadData();
    });
}

void AccountSettingsViewController::viewWillAppear(bool)
{
    storeRefresher_.redrawIfStale();
}

void AccountSettingsViewController::backButtonTapped()
{
    SettingsScreenStyle::popScreen(*this);
}

int AccountSettingsViewController::numberOfRowsInSection(ui::TableView&, int)
{
    return int(kAccountRows.size());
}

std::optional<double> AccountSettingsViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kAccountRowHeight;
}

std::shared_ptr<ui::TableViewCell> AccountSettingsViewController::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = ThemedTableViewCell::dequeue(tableView, "cellIdentifier", ui::TableViewCellStyle::Value1,
        [](ui::TableViewCell& made) { made.setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator); });
    VXShadowTableViewCell::setShadowForCell(tableView, *cell, indexPath);
    const auto& row = kAccountRows.at(size_t(indexPath.row));
    SettingsScreenStyle::styleMenuCell(*cell, base::L(row.text), row.icon);
    std::string detail;
    if (indexPath.row == 2) {
        auto root = rootViewCtrl_.lock();
        auto account = root ? root->defaultAccount() : nullptr;
        if (account)
            detail = account->text("currencyCode");
        cell->detailTextLabel().setTextColor(AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_);
        cell->detailTextLabel().setFont(ui::Font::named("Avenir-Medium", 16));
    }
    cell->detailTextLabel().setText(detail);
    return cell;
}

void AccountSettingsViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto root = rootViewCtrl_.lock();
    std::shared_ptr<ui::ViewController> next;
    if (indexPath.row == 0) {
        auto screen = std::make_shared<AccountOptionsViewCtrl>();
        screen->setRootViewCtrl_(root);
        next = screen;
    } else if (indexPath.row == 1) {
        next = ScreenDestinations::make(ScreenDestinations::Screen::Categories);
    } else {
        auto screen = std::make_shared<CurrencyListTableViewCtrl>();
        screen->setIsDefault_(true);
        screen->setRootViewCtrl_(root);
        screen->setAccount_(root ? root->defaultAccount() : nullptr);
        next = screen;
    }
    if (next && navigationController())
        navigationController()->pushViewController(next, true);
}
