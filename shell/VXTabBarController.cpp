#include "shell/VXTabBarController.h"

#include <algorithm>

#include "platform/base/Localization.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

#include "entry/screens/forms/IncExpTransactionViewController.h"
#include "history/screens/DashboardHomeViewCtrl.h"
#include "history/screens/HistoryViewController.h"
#include "interface/AppThemeConfig.h"
#include "interface/TextContrast.h"
#include "reports/screens/ReportViewCtrl.h"
#include "settings/screens/SettingsViewController.h"
#include "shell/RootViewCtrl.h"
#include "shell/TransactionEditorOpener.h"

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

// The named image's shape filled with `colour`, drawn as it is: the bar's item colours leave it alone.
std::shared_ptr<ui::Image> imageInColour(const char* name, ui::Color colour)
{
    auto image = ui::Image::named(name);
    if (!image || image->size().width <= 0 || image->size().height <= 0)
        return image;
    auto bitmap = std::make_shared<gfx::Bitmap>(
        gfx::Bitmap::withPointSize(image->size(), std::max(1.0, ui::Screen::main().scale())));
    bitmap->clear();
    {
        gfx::Context context(*bitmap);
        image->draw(context, ui::Rect { { 0, 0 }, image->size() }, colour);
    }
    return ui::Image::fromBitmap(bitmap, ui::ImageRenderingMode::AlwaysOriginal);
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
    auto dashboard = makeScreen<DashboardHomeViewCtrl>(root);
    if (root)
        dashboard->setRecentTransactionsDelegate_(root->editorOpener());
    auto home = ui::NavigationController::withRootViewController(dashboard);
    auto history = makeScreen<HistoryViewController>(root);
    if (root)
        history->setDelegate(root->editorOpener());
    auto add = makeScreen<IncExpTransactionViewController>(root);
    auto reports = ui::NavigationController::withRootViewController(makeScreen<ReportViewCtrl>(root));
    auto settings = ui::NavigationController::withRootViewController(makeScreen<SettingsViewController>(root));

    setItem(*home, base::L("Home"), "home_tab.png", Mode::AlwaysTemplate);
    setItem(*history, base::L("History"), "history_tab.png", Mode::AlwaysTemplate);
    setItem(*add, "", "addBtnIcon.png", Mode::AlwaysOriginal);
    setItem(*reports, base::L("Reports"), "report_tab.png", Mode::AlwaysTemplate);
    setItem(*settings, base::L("Settings"), "settings_tab.png", Mode::AlwaysTemplate);
    add->tabBarItem().setTag(int(kAddTabIndex));
    add->tabBarItem().setAccessibilityLabel(base::L("Add")); // shown by its icon alone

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
    const auto bar = theme->bg_color_set_.text_bg_color_;
    appearance.backgroundColor = bar;
    // The titles under the icons read on the bar: the accent and the grey only as faint as that allows
    // for their small type.
    const auto font = ui::TabBar::titleFont();
    appearance.selectedItemColor
        = readableTextColor(bar, theme->fg_color_set_.theme_font_color_.withAlpha(kSelectedAlpha), font);
    appearance.normalItemColor = readableTextColor(bar,
        ui::Color::withWhite(config.isDarkThemeSelected() ? kDarkThemeUnselectedWhite : kLightThemeUnselectedWhite),
        font);
    tabBarController_->tabBar().setStandardAppearance(appearance);
    tabBarController_->tabBar().setScrollEdgeAppearance(appearance);
    // The Add tab's "+" keeps its own colour in every state: the theme's.
    const auto& tabs = tabBarController_->viewControllers();
    if (kAddTabIndex < tabs.size()) {
        auto plus = imageInColour("addBtnIcon.png", theme->fg_color_set_.theme_font_color_);
        tabs[kAddTabIndex]->tabBarItem().setImage(plus);
        tabs[kAddTabIndex]->tabBarItem().setSelectedImage(plus);
    }
}
