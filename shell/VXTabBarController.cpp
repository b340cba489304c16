#include "shell/VXTabBarController.h"

#include "entry/IncExpTransactionViewController.h"
#include "history/screens/DashboardHomeViewCtrl.h"
#include "history/screens/HistoryViewController.h"
#include "platform/base/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "reports/ReportViewCtrl.h"
#include "settings/SettingsViewController.h"
#include "interface/AppThemeConfig.h"
#include "shell/RootViewCtrl.h"

namespace {

// Unselected items: a light grey on dark themes, a darker one on light themes.
constexpr double kDarkThemeUnselectedWhite = 0.4;
constexpr double kLightThemeUnselectedWhite = 0.58;
constexpr double kSelectedAlpha = 0.8;

void setItem(ui::ViewController& controller, const std::string& title, const char* image, ui::ImageRenderingMode mode)
{
    auto picture = ui::Image::named(image);
    if (picture)
        picture = picture->imageWithRenderingMode(mode);
    controller.tabBarItem().setTitle(title);
    controller.tabBarItem().setImage(picture);
    controller.tabBarItem().setSelectedImage(picture);
}

template <typename Screen> std::shared_ptr<Screen> makeScreen(const std::shared_ptr<RootViewCtrl>& root)
{
    auto screen = std::make_shared<Screen>();
    screen->setRootViewCtrl_(root);
    return screen;
}

} // namespace

VXTabBarController::VXTabBarController(std::shared_ptr<RootViewCtrl> root)
    : rootViewCtrl_(std::move(root))
{
}

std::shared_ptr<ui::TabBarController> VXTabBarController::setTabBarCreation()
{
    using Mode = ui::ImageRenderingMode;
    const auto root = rootViewCtrl_.lock();
    auto home = ui::NavigationController::withRootViewController(makeScreen<DashboardHomeViewCtrl>(root));
    auto history = makeScreen<HistoryViewController>(root);
    auto add = makeScreen<IncExpTransactionViewController>(root);
    auto reports = ui::NavigationController::withRootViewController(makeScreen<ReportViewCtrl>(root));
    auto settings = ui::NavigationController::withRootViewController(makeScreen<SettingsViewController>(root));

    setItem(*home, base::L("Home"), "home_tab.png", Mode::AlwaysTemplate);
    setItem(*history, base::L("History"), "history_tab.png", Mode::AlwaysTemplate);
    setItem(*add, "", "addBtnIcon.png", Mode::AlwaysOriginal);
    setItem(*reports, base::L("Reports"), "report_tab.png", Mode::AlwaysTemplate);
    setItem(*settings, base::L("Settings"), "settings_tab.png", Mode::AlwaysTemplate);
    add->tabBarItem().setTag(int(kAddTabIndex));

    tabBarController_ = std::make_shared<ui::TabBarController>();
    tabBarController_->setViewControllers({ home, history, add, reports, settings });
    setColors();
    return tabBarController_;
}

void VXTabBarController::setColors()
{
    if (!tabBarController_)
        return;
    auto& config = AppThemeConfig::instance();
    auto theme = config.getTheme();
    ui::TabBarAppearance appearance;
    appearance.backgroundColor = theme->bg_color_set_.text_bg_color_;
    appearance.selectedItemColor = theme->fg_color_set_.theme_font_color_.withAlpha(kSelectedAlpha);
    appearance.normalItemColor
        = ui::Color::withWhite(config.isDarkThemeSelected() ? kDarkThemeUnselectedWhite : kLightThemeUnselectedWhite);
    tabBarController_->tabBar().setStandardAppearance(appearance);
    tabBarController_->tabBar().setScrollEdgeAppearance(appearance);
}
