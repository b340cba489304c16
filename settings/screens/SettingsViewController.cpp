#include "settings/screens/SettingsViewController.h"

#include <array>

#include "platform/base/Localization.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include "interface/AppFrame.h"
#include "interface/AppThemeConfig.h"
#include "interface/ScreenDestinations.h"
#include "interface/ThemedTableViewCell.h"
#include "interface/VXShadowTableViewCell.h"
#include "settings/screens/AccountSettingsViewController.h"
#include "settings/screens/GeneralSettingsViewCtrl.h"
#include "settings/screens/SecurityViewController.h"
#include "settings/screens/SettingsScreenStyle.h"
#include "settings/screens/ThemesViewController.h"
#include "settings/screens/UtilsViewCtrl.h"

namespace {

constexpr double kMenuRowHeight = 50;

struct MenuRow {
    const char* text;
    const char* icon;
};

const std::array<std::array<MenuRow, 4>, 2> kRows { {
    { { { "Account Settings", "accountoption.png" }, { "General Settings", "settings.png" }, {}, {} } },
    { { { "Utilities", "utilities.png" }, { "Security", "security.png" }, { "App Themes", "themes.png" },
        { "Categories", "category.png" } } },
} };
const std::array<int, 2> kRowCounts { 2, 4 };

} // namespace

SettingsViewController::SettingsViewController()
{
    setTitle(base::L("Settings"));
}

void SettingsViewController::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    auto self = std::static_pointer_cast<SettingsViewController>(sharedController());
    tableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::InsetGrouped);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
    setColors();
}

void SettingsViewController::viewWillAppear(bool)
{
    setColors();
    tableView_->reloadData();
}

void SettingsViewController::setColors()
{
    view()->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
    if (tableView_)
        SettingsScreenStyle::styleTable(*tableView_);
}

int SettingsViewController::numberOfSectionsInTableView(ui::TableView&)
{
    return int(kRowCounts.size());
}

int SettingsViewController::numberOfRowsInSection(ui::TableView&, int section)
{
    return kRowCounts.at(size_t(section));
}

std::optional<double> SettingsViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kMenuRowHeight;
}

std::shared_ptr<ui::TableViewCell> SettingsViewController::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = ThemedTableViewCell::dequeue(tableView, "cellIdentifier", ui::TableViewCellStyle::Default,
        [](ui::TableViewCell& made) { made.setAccessoryView(SettingsScreenStyle::arrowView()); });
    VXShadowTableViewCell::setShadowForCell(tableView, *cell, indexPath);
    const auto& row = kRows.at(size_t(indexPath.section)).at(size_t(indexPath.row));
    SettingsScreenStyle::styleMenuCell(*cell, base::L(row.text), row.icon);
    return cell;
}

void SettingsViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto root = rootViewCtrl_.lock();
    std::shared_ptr<ui::ViewController> next;
    if (indexPath.section == 0 && indexPath.row == 0) {
        auto screen = std::make_shared<AccountSettingsViewController>();
        screen->setRootViewCtrl_(root);
        next = screen;
    } else if (indexPath.section == 0) {
        auto screen = std::make_shared<GeneralSettingsViewCtrl>();
        screen->setRootViewCtrl_(root);
        next = screen;
    } else if (indexPath.row == 0) {
        auto screen = std::make_shared<UtilsViewCtrl>();
        screen->setRootViewCtrl_(root);
        next = screen;
    } else if (indexPath.row == 1) {
        auto screen = std::make_shared<SecurityViewController>();
        screen->setRootViewCtrl_(root);
        next = screen;
    } else if (indexPath.row == 2) {
        auto screen = std::make_shared<ThemesViewController>();
        screen->setRootViewCtrl_(root);
        next = screen;
    } else {
        next = ScreenDestinations::make(ScreenDestinations::Screen::Categories);
    }
    if (next && navigationController())
        navigationController()->pushViewController(next, true);
}
