#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Bundle.h"
#include "platform/base/Defaults.h"
#include "platform/base/Log.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Paths.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"

#include "SettingsFixture.h"
#include "backup/BackupSettings.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "interface/ScreenDestinations.h"
#include "interface/ThemeSettings.h"
#include "recurring/AutoTransactionController.h"
#include "settings/screens/CurrencyListTableViewCtrl.h"
#include "settings/screens/DeviceModelInfo.h"
#include "settings/screens/GeneralSettingsViewCtrl.h"
#include "settings/screens/SettingsViewController.h"
#include "settings/screens/ThemeSelectionView.h"
#include "settings/screens/ThemesViewController.h"
#include "settings/screens/UtilsViewCtrl.h"

namespace {

std::shared_ptr<SettingsViewController> settingsMenu(const std::shared_ptr<FakeFrame>& frame)
{
    auto menu = std::make_shared<SettingsViewController>();
    menu->setRootViewCtrl_(frame);
    return menu;
}

// What the log holds so far.
std::string logText()
{
    std::ifstream file(base::Paths::logs() / std::string(base::Log::fileName()));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The texts of the visible alert windows, joined.
std::string alertText(host::Driver& driver)
{
    std::string tree = driver.dumpTree();
    return tree;
}

} // namespace

// Every row of both menus opens its own screen, or says that the screen is not there yet.
TEST_F(SettingsTest, EveryMenuRowOpensItsScreen)
{
    struct Case {
        std::vector<const char*> path; // rows tapped from the Settings menu
        const char* title; // the title of the screen on top afterwards
    };
    const Case cases[] = {
        { { "Account Settings" }, "Account Settings" },
        { { "General Settings" }, "General Settings" },
        { { "Utilities" }, "Utilities" },
        { { "Security" }, "Security" },
        { { "App Themes" }, "Themes" },
        { { "Account Settings", "Account Options" }, "Account Options" },
        { { "Account Settings", "Select Currency" }, "Select Currency - Home" },
        { { "General Settings", "Alerts" }, "Alerts" },
        { { "General Settings", "About" }, "About" },
    };
    for (const auto& c : cases) {
        show(settingsMenu(frame));
        for (const char* row : c.path) {
            auto status = driver.tapId(std::string("Row ") + row);
            ASSERT_TRUE(status.isOk()) << row << ": " << status.message();
        }
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_EQ(topTitle(), c.title) << c.path.back();
        EXPECT_EQ(nav->viewControllers().size(), c.path.size() + 1) << c.path.back();
    }
}

TEST_F(SettingsTest, RowsOfScreensNotBuiltYetSayNothingIsLost)
{
    for (const char* row : { "Categories" }) {
        show(settingsMenu(frame));
        ASSERT_TRUE(driver.tap(row).isOk());
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        EXPECT_NE(alertText(driver).find("This screen is not available yet. Nothing was changed."), std::string::npos);
        ASSERT_TRUE(driver.tap("Ok").isOk());
    }
    // Once a maker is installed, the same row opens its screen.
    ScreenDestinations::setMaker(ScreenDestinations::Screen::Categories, [] {
        auto screen = std::make_shared<ui::ViewController>();
        screen->setTitle("Categories");
        return screen;
    });
    show(settingsMenu(frame));
    ASSERT_TRUE(driver.tap("Categories").isOk());
    EXPECT_EQ(topTitle(), "Categories");
}

TEST_F(SettingsTest, SelectCurrencyRowShowsTheDefaultAccountsCode)
{
    home->setValue("currencyCode", "EUR");
    ASSERT_TRUE(context->save().isOk());
    show(settingsMenu(frame));
    ASSERT_TRUE(driver.tap("Account Settings").isOk());
    EXPECT_TRUE(driver.find("EUR")) << driver.dumpTree();
}

// Used to go wrong: after Select Currency took British Pound Sterling the row kept saying "USD"
// for the rest of the run, and nothing logged the choice. The row follows the default account's
// currency wherever it changes: the list pushed from the row, or a save made elsewhere while the
// menu shows.
TEST_F(SettingsTest, SelectCurrencyRowFollowsTheDefaultAccountsCurrency)
{
    base::Log::setTracing(true);
    auto detailOfCurrencyRow = [this] {
        auto* cell = dynamic_cast<ui::TableViewCell*>(driver.findId("Row Select Currency").get());
        return cell ? cell->detailTextLabel().text() : std::string("(no row)");
    };
    show(settingsMenu(frame));
    ASSERT_TRUE(driver.tapId("Row Account Settings").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(detailOfCurrencyRow(), "USD");

    ASSERT_TRUE(driver.tapId("Row Select Currency").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    auto* list = dynamic_cast<CurrencyListTableViewCtrl*>(nav->topViewController());
    ASSERT_TRUE(list);
    list->searchBarTextDidChange(*list->searchBar(), "British");
    ASSERT_EQ(list->currentList().front().CurrencyCode, "GBP");
    list->didSelectRowAtIndexPath(*list->tableView(), { 0, 0 });
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_EQ(topTitle(), "Account Settings");
    EXPECT_EQ(home->text("currencyCode"), "GBP");
    EXPECT_EQ(detailOfCurrencyRow(), "GBP");
    EXPECT_NE(logText().find("Currency chosen for the account \"Home\": GBP"), std::string::npos) << logText();

    // Changed elsewhere (the account's own currency list) while the menu shows.
    home->setValue("currencyCode", "JPY");
    ASSERT_TRUE(context->save().isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(detailOfCurrencyRow(), "JPY");
    base::Log::setTracing(false);
}

// A currency the store failed to save was only logged: the list closed as if it had been taken.
// It now says so, stays open, and the account keeps its currency, for an account and for the
// default account alike.
TEST_F(SettingsTest, AFailedCurrencySaveIsToldAndKeepsTheOldCurrency)
{
    auto bank = makeAccount("Bank");
    show(std::make_shared<ui::ViewController>());
    struct Case {
        const char* what;
        bool isDefault;
        std::shared_ptr<AccountRecord> account;
    };
    for (const auto& c : { Case { "an account", false, bank }, Case { "the default account", true, nullptr } }) {
        auto list = std::make_shared<CurrencyListTableViewCtrl>();
        list->setRootViewCtrl_(frame);
        list->setIsDefault_(c.isDefault);
        list->setAccount_(c.account);
        nav->pushViewController(list, false);
        ASSERT_TRUE(driver.pumpUntilIdle());
        list->searchBarTextDidChange(*list->searchBar(), "Euro");
        ASSERT_FALSE(list->currentList().empty());
        ASSERT_EQ(list->currentList().front().CurrencyCode, "EUR");
        poisonNextSave();
        list->didSelectRowAtIndexPath(*list->tableView(), { 0, 0 });
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_TRUE(driver.find("The currency could not be saved. Please try again.")) << c.what;
        ASSERT_TRUE(driver.tap("Ok").isOk()) << c.what;
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_EQ(nav->topViewController(), list.get()) << c.what << ": the list stays";
        const auto& account = c.account ? c.account : home;
        EXPECT_EQ(account->text("currencyCode"), "USD") << c.what;
        EXPECT_FALSE(context->hasChanges()) << c.what;

        // With the store healthy the choice is saved and the list closes.
        list->didSelectRowAtIndexPath(*list->tableView(), { 0, 0 });
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_NE(nav->topViewController(), list.get()) << c.what;
        EXPECT_EQ(account->text("currencyCode"), "EUR") << c.what;
        EXPECT_FALSE(context->hasChanges()) << c.what;
    }
}

TEST_F(SettingsTest, AccountTransferNeedsTwoAccounts)
{
    auto utils = std::make_shared<UtilsViewCtrl>();
    utils->setRootViewCtrl_(frame);
    show(utils);
    EXPECT_TRUE(driver.find("TRANSACTION"));
    EXPECT_TRUE(driver.find("EMAIL BACKUP"));
    auto tapped = driver.tapId("Row Account Transfer");
    ASSERT_TRUE(tapped.isOk()) << tapped.message();
    EXPECT_NE(driver.dumpTree().find("For using this feature you need atleast two accounts"), std::string::npos);
    ASSERT_TRUE(driver.tap("Ok").isOk());

    makeAccount("Savings");
    int opened = 0;
    ui::Rect from;
    ScreenDestinations::setAccountTransferOpener([&](ui::Window&, const ui::Rect& rect) {
        ++opened;
        from = rect;
    });
    ASSERT_TRUE(driver.tapId("Row Account Transfer").isOk());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(from.origin.x, 20);
    EXPECT_EQ(driver.dumpTree().find("atleast two accounts"), std::string::npos);
}

// The export rows open their popups from the tapped row, with its icon and title, and Cloud Sync
// pushes its screen; before the shell installs them they say that nothing was changed.
TEST_F(SettingsTest, ExportRowsOpenTheirPopupsAndCloudSync)
{
    auto utils = std::make_shared<UtilsViewCtrl>();
    utils->setRootViewCtrl_(frame);
    show(utils);
    EXPECT_TRUE(driver.find("EXPORT")) << driver.dumpTree();
    for (const char* row : { "Email Transactions", "Upload Spreadsheet", "Cloud Sync" }) {
        ASSERT_TRUE(driver.tapId(std::string("Row ") + row).isOk()) << row;
        EXPECT_NE(alertText(driver).find("This screen is not available yet. Nothing was changed."), std::string::npos)
            << row;
        ASSERT_TRUE(driver.tap("Ok").isOk()) << row;
    }

    struct Opened {
        ScreenDestinations::Popup popup;
        ui::Rect from;
        bool hasIcon;
        std::string title;
    };
    std::vector<Opened> opened;
    for (auto popup : { ScreenDestinations::Popup::EmailTransactions, ScreenDestinations::Popup::UploadSpreadsheet })
        ScreenDestinations::setPopupOpener(popup,
            [&opened, popup](ui::Window&, const ui::Rect& from, std::shared_ptr<ui::Image> icon,
                const std::string& title, ui::View*) {
                opened.push_back({ popup, from, bool(icon), title });
            });
    ScreenDestinations::setMaker(ScreenDestinations::Screen::CloudSync, [] {
        auto screen = std::make_shared<ui::ViewController>();
        screen->setTitle("Cloud Sync");
        return screen;
    });
    const struct {
        const char* row;
        ScreenDestinations::Popup popup;
    } popupCases[] = {
        { "Email Transactions", ScreenDestinations::Popup::EmailTransactions },
        { "Upload Spreadsheet", ScreenDestinations::Popup::UploadSpreadsheet },
    };
    for (const auto& c : popupCases) {
        opened.clear();
        auto cell = driver.findId(std::string("Row ") + c.row);
        ASSERT_TRUE(cell) << c.row;
        auto rowInWindow = cell->convertRect(cell->bounds(), nullptr);
        ASSERT_TRUE(driver.tapView(cell).isOk()) << c.row;
        ASSERT_EQ(opened.size(), 1u) << c.row;
        EXPECT_EQ(opened[0].popup, c.popup) << c.row;
        EXPECT_EQ(opened[0].title, c.row);
        EXPECT_TRUE(opened[0].hasIcon) << c.row;
        EXPECT_DOUBLE_EQ(opened[0].from.origin.y, rowInWindow.origin.y + 5) << c.row;
        EXPECT_DOUBLE_EQ(opened[0].from.size.height, rowInWindow.size.height) << c.row;
        EXPECT_EQ(nav->viewControllers().size(), 1u) << c.row;
    }
    ASSERT_TRUE(driver.tapId("Row Cloud Sync").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(topTitle(), "Cloud Sync");
}

// The switches store what they show, and a fresh install shows the stored defaults.
TEST_F(SettingsTest, GeneralSettingsSwitchesStoreTheirPreferences)
{
    auto general = std::make_shared<GeneralSettingsViewCtrl>();
    show(general);
    EXPECT_TRUE(driver.find("Home Screen"));
    EXPECT_TRUE(driver.find("Sound And Animation"));
    struct Case {
        const char* row;
        std::function<std::string()> stored;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        { "Show Dashboard View", [] { return AppSettingManager::showDashboard(); }, "DashboardViewType",
            "AccountViewType" },
        { "Sound", [] { return std::string(AppSettingManager::soundStatus() ? "on" : "off"); }, "on", "off" },
        { "Turn Animation On", [] { return std::string(AppSettingManager::animationStatus() ? "on" : "off"); }, "on",
            "off" },
    };
    int posted = 0;
    auto observation = base::NotificationCenter::defaultCenter().addObserver(
        "kDashboardChangedNotificationName", [&](const base::Notification&) { ++posted; });
    for (const auto& c : cases) {
        auto toggle = std::dynamic_pointer_cast<ui::Switch>(driver.findId(c.row));
        ASSERT_TRUE(toggle) << c.row;
        EXPECT_TRUE(toggle->isOn()) << c.row;
        EXPECT_EQ(c.stored(), c.before) << c.row;
        ASSERT_TRUE(driver.tapView(toggle).isOk());
        EXPECT_EQ(c.stored(), c.after) << c.row;
        ASSERT_TRUE(driver.tapView(toggle).isOk());
        EXPECT_EQ(c.stored(), c.before) << c.row;
    }
    EXPECT_EQ(posted, 2);
}

TEST_F(SettingsTest, AccountOptionsAndAlertsSwitchesStoreTheirPreferences)
{
    show(settingsMenu(frame));
    ASSERT_TRUE(driver.tap("Account Settings").isOk());
    ASSERT_TRUE(driver.tap("Account Options").isOk());
    for (const char* row : { "Show Upcoming Transactions", "Financial Year is\nApril to March",
             "Allow Negative Balance during Transfer" }) {
        auto toggle = std::dynamic_pointer_cast<ui::Switch>(driver.findId(row));
        ASSERT_TRUE(toggle) << row;
        EXPECT_FALSE(toggle->isOn()) << row;
        ASSERT_TRUE(driver.tapView(toggle).isOk());
    }
    EXPECT_EQ(base::Defaults::standard().stringForKey("kShowUpcomingTransactions"), "Yes");
    EXPECT_TRUE(AppSettingManager::isFinacialYearAprilToMarch());
    EXPECT_TRUE(base::Defaults::standard().boolForKey("AccountNegativeTransfer"));

    ASSERT_TRUE(driver.tapId("BackButton").isOk());
    ASSERT_TRUE(driver.tapId("BackButton").isOk());
    ASSERT_TRUE(driver.tap("General Settings").isOk());
    ASSERT_TRUE(driver.tap("Alerts").isOk());
    auto toggle = std::dynamic_pointer_cast<ui::Switch>(driver.findId("Alerts"));
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->isOn());
    ASSERT_TRUE(driver.tapView(toggle).isOk());
    EXPECT_EQ(BackupSettings::canShowBackupAlert(), "false");
    ASSERT_TRUE(driver.tapView(toggle).isOk());
    EXPECT_EQ(BackupSettings::canShowBackupAlert(), "true");
}

// Support opens a mail to the support address naming the app, its version and the device, with
// or without a mail command; Rate it opens the rating page.
TEST_F(SettingsTest, SupportMailAndRating)
{
    auto general = std::make_shared<GeneralSettingsViewCtrl>();
    show(general);
    // Without a mail command the composer opens too: the message goes to the mail program or
    // the outbox.
    services::ServiceSettings::set(services::ServiceSettings::Setting::SendmailCommand, "");
    ASSERT_TRUE(driver.tapId("Row Support").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(driver.dumpTree().find("Please configure your mail account"), std::string::npos);
    ASSERT_TRUE(general->presentedViewController());
    general->dismissViewController(false);
    ASSERT_TRUE(driver.pumpUntilIdle());

    services::ServiceSettings::set(services::ServiceSettings::Setting::SendmailCommand, "/bin/true");
    ASSERT_TRUE(driver.tapId("Row Support").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_TRUE(general->presentedViewController());
    EXPECT_EQ(GeneralSettingsViewCtrl::supportMailSubject(), "Tallibo v" + base::Bundle::shortVersion() + ":Comments");
    auto body = GeneralSettingsViewCtrl::supportMailBody();
    EXPECT_EQ(body.rfind("\n\n\n\n\n\n Device : " + DeviceModelInfo::getDeviceType() + " \n iOS Version : ", 0), 0u)
        << body;
    general->dismissViewController(false);
    services::ServiceSettings::set(services::ServiceSettings::Setting::SendmailCommand, std::nullopt);

    std::vector<std::string> opened;
    services::UrlOpener::setLauncher([&](const std::vector<std::string>& arguments) {
        opened.push_back(arguments.back());
        return base::Status();
    });
    ASSERT_TRUE(driver.tapId("Row Rate it").isOk());
    services::UrlOpener::setLauncher({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], GeneralSettingsViewCtrl::kRatingPage);
}

// Each of the twelve themes can be chosen in the popup; the choice is saved by name, the tick
// moves to it, the screen re-colours and the change is announced.
TEST_F(SettingsTest, EveryThemeCanBeChosen)
{
    auto themes = std::make_shared<ThemesViewController>();
    themes->setRootViewCtrl_(frame);
    show(themes);
    EXPECT_EQ(themes->titleLabel()->text(), "Tallibo Light");
    ASSERT_TRUE(driver.tapId("ThemeSelectionStrip").isOk());
    int announced = 0;
    auto observation = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kThemeChangedNotificationName), [&](const base::Notification&) { ++announced; });
    std::shared_ptr<ThemeSelectionView> popup;
    for (const auto& view : window->subviews())
        if (auto found = std::dynamic_pointer_cast<ThemeSelectionView>(view))
            popup = found;
    ASSERT_TRUE(popup);
    int chosen = 0;
    for (int section = 0; section < 2; ++section) {
        for (int row = 0; row < int(popup->colorsArray()[size_t(section)].size()); ++row) {
            std::string name = popup->colorsArray()[size_t(section)][size_t(row)].name_;
            popup->tableView().scrollToRowAtIndexPath(
                ui::IndexPath { section, row }, ui::TableViewScrollPosition::Middle, false);
            ASSERT_TRUE(driver.pumpUntilIdle());
            ASSERT_TRUE(driver.tapId("Theme " + name).isOk()) << name;
            ++chosen;
            EXPECT_EQ(ThemeSettings::getThemeName(), name);
            EXPECT_EQ(AppThemeConfig::instance().getTheme()->theme_name_, name);
            EXPECT_EQ(themes->titleLabel()->text(), name);
            EXPECT_EQ(announced, chosen) << name;
            // The tick shows on the chosen row and on no other row in sight.
            for (const auto& cell : popup->tableView().visibleCells()) {
                bool chosenRow = cell->textLabel().text() == name;
                EXPECT_EQ(cell->imageView().alpha(), chosenRow ? 1.0 : 0.0)
                    << name << ", row " << cell->textLabel().text();
            }
        }
    }
    EXPECT_EQ(chosen, 12);
    ASSERT_TRUE(driver.tap("Done").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_FALSE(driver.findId("Theme Tallibo Dark"));
}
