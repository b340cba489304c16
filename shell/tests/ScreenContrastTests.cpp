#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/Keypad.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SectionIndexBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "accounts/screens/AccountEditView.h"
#include "accounts/screens/AccountTransferView.h"
#include "accounts/screens/CurrencyListView.h"
#include "backup/screens/EmailTransactionView.h"
#include "backup/screens/UploadToDriveView.h"
#include "entry/screens/popups/AmountView.h"
#include "entry/screens/popups/VXDateSelectionView.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "interface/MessageAlert.h"
#include "interface/TextContrast.h"
#include "interface/ThemeConstants.h"
#include "interface/pickers/AmountViewCtrl.h"
#include "interface/pickers/SelectDateViewCtrl.h"
#include "interface/tests/TextContrastCheck.h"
#include "recurring/screens/RecurringEndDateViewCtrl.h"
#include "reports/screens/DateRangeViewCtrl.h"
#include "settings/screens/CurrencyListTableViewCtrl.h"
#include "settings/screens/VlxPasscodeViewCtrl.h"
#include "shell/tests/ShellLaunchFixture.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/StoreContext.h"

namespace {

const char* const kContrastLayouts[] = { "iPhone 6", "iPad" };
const char* const kContrastThemes[] = { "Tallibo Light", "Tallibo Dark" };

// The app launched on each layout in each built-in theme, with one expense of today in the
// default account, and the screens, popups, alerts and sheets opened over it.
class ScreenContrastTest : public ShellLaunchTest {
protected:
    void start(const char* layout, const char* themeName)
    {
        AppThemeConfig::instance().setTheme(themeName);
        launch(layout);
        waitForBackgroundWork();
        auto account = AccountManager().getDefaultAccount();
        ASSERT_TRUE(account);
        ASSERT_TRUE(ExpenseControl().addNewExpenseWithAmount(
            base::Decimal::fromString("1234.5").value(), "Food", base::Clock::now(), "None", "", nullptr, account));
        ASSERT_TRUE(StoreContext::get()->save().isOk());
        driver->advance(1);
    }

    static std::string name(const char* layout, const char* themeName)
    {
        return std::string(layout) == "iPad" ? std::string("tablet-") + shade(themeName)
                                             : std::string("phone-") + shade(themeName);
    }
    static std::string shade(const char* themeName)
    {
        return std::string(themeName) == "Tallibo Dark" ? "dark" : "light";
    }

    ui::Window& window() { return *root().view()->window(); }

    // Shows `screen` as a sheet of its own navigation stack over the app (a card on the tablet).
    std::shared_ptr<ui::NavigationController> presentSheet(std::shared_ptr<ui::ViewController> screen)
    {
        auto navigation = ui::NavigationController::withRootViewController(std::move(screen));
        navigation->setModalPresentationStyle(ui::ModalPresentationStyle::PageSheet);
        root().presentViewController(navigation, false);
        driver->advance(1);
        return navigation;
    }

    // Every text in every window on screen, below 4.5:1.
    std::string faults()
    {
        std::string found;
        for (const auto& shown : ui::Screen::main().windows())
            found += interfacetest::TextContrastCheck(*shown).faults();
        return found;
    }

    // `view`'s frame in the window.
    static ui::Rect inWindow(const ui::View& view)
    {
        return const_cast<ui::View&>(view).convertRect(view.bounds(), nullptr);
    }
};

// The built-in themes, light ones first.
std::vector<std::string> builtInThemes()
{
    auto names = ThemeConstants::lightThemeNames();
    for (const auto& dark : ThemeConstants::darkThemeNames())
        names.push_back(dark);
    return names;
}

// One layout in one theme.
class ScreenContrastThemeTest : public ScreenContrastTest,
                                public ::testing::WithParamInterface<std::tuple<const char*, std::string>> { };

// Every text of the screens, popups, alerts and sheets reads at 4.5:1, and every icon at 3:1, on
// both layouts in every built-in theme: Home with the tab bar's titles, the new expense and income forms, the date
// popup with its dimmed tile, History with its search field, the category report, the Timeline report with its warning,
// the export popups with their detail line and send buttons, the end date with Forever, the amount, Date Range and
// passcode sheets, the amount popup's keypad with its C and Done, the transfer popup with its date wheel, both currency
// lists (the popup's also with the account's currency row highlighted), Add Account with its opening balance, the
// transfer's comment typed in its alert, an alert. Only what is in front is measured (a popup, a sheet's card, the
// alert), not the screens dimmed behind it. Snapshots of each in the two Tallibo themes.
TEST_P(ScreenContrastThemeTest, EveryTextReads)
{
    struct Case {
        const char* name;
        // Opens it and answers the view in front, whose texts are measured.
        std::function<std::shared_ptr<ui::View>()> open;
    };
    auto sheet = [this](std::function<std::shared_ptr<ui::ViewController>()> make) {
        return [this, make]() -> std::shared_ptr<ui::View> { return presentSheet(make())->view(); };
    };
    const std::vector<Case> cases = {
        { "home", [this]() { return root().view(); } },
        { "add-expense",
            [this]() {
                AppSettingManager::setLastUsedSpendingType("Expense");
                root().openExpense();
                driver->advance(1);
                auto* shown = root().presentedViewController();
                return shown ? shown->view() : nullptr;
            } },
        { "add-income",
            [this]() {
                root().openIncome();
                driver->advance(1);
                auto* shown = root().presentedViewController();
                return shown ? shown->view() : nullptr;
            } },
        { "date-popup-time",
            [this]() -> std::shared_ptr<ui::View> {
                auto popup = VXDateSelectionView::create(window().bounds(), { { 20, 200 }, { 300, 44 } }, true);
                window().addSubview(popup);
                popup->timeViewTapped();
                return popup;
            } },
        { "history",
            [this]() {
                root().openHistorySearch();
                return root().view();
            } },
        { "category-report",
            [this]() {
                root().openReports();
                driver->advance(1);
                EXPECT_TRUE(driver->tapId("reports.row.0").isOk());
                return root().view();
            } },
        { "timeline",
            [this]() {
                root().openReports();
                driver->advance(1);
                // From the menu, which the category report above may still cover.
                if (auto* tabs = root().tabBarController().get())
                    if (auto* stack = dynamic_cast<ui::NavigationController*>(tabs->selectedViewController()))
                        stack->popToRootViewController(false);
                driver->advance(1);
                EXPECT_TRUE(driver->tapId("reports.row.3").isOk());
                driver->advance(1);
                EXPECT_TRUE(driver->findId("timeline.warning")) << "the expense exceeds the income";
                return root().view();
            } },
        { "amount-keypad",
            [this]() -> std::shared_ptr<ui::View> {
                auto popup = AmountView::create(window().bounds(), base::Decimal::fromString("1234.5").value(),
                    base::NumberFormatter(base::NumberStyle::Currency));
                window().addSubview(popup);
                return popup;
            } },
        { "transfer-date",
            [this]() -> std::shared_ptr<ui::View> {
                auto popup = AccountTransferView::make(window().bounds(), delegate->rootViewCtrl(), {});
                window().addSubview(popup);
                driver->advance(1);
                const auto titles = popup->rowTitles();
                const auto date = std::find(titles.begin(), titles.end(), "Date");
                EXPECT_NE(date, titles.end());
                if (date != titles.end()) {
                    auto row = popup->tableView_()->cellForRowAtIndexPath({ 0, int(date - titles.begin()) });
                    EXPECT_TRUE(driver->tapView(row).isOk());
                }
                // In front: the date wheel's card with its buttons, over the dimmed transfer popup.
                auto save = driver->findId("TransferDateView.save");
                EXPECT_TRUE(save) << "the date wheel is up";
                return save ? save->superview()->sharedView() : nullptr;
            } },
        { "email-transactions",
            [this]() -> std::shared_ptr<ui::View> {
                auto popup = EmailTransactionView::create(
                    window().bounds(), { { 20, 200 }, { 300, 44 } }, delegate->rootViewCtrl());
                window().addSubview(popup);
                return popup;
            } },
        { "upload-spreadsheet",
            [this]() -> std::shared_ptr<ui::View> {
                auto popup = UploadToDriveView::create({ { 0, 0 }, window().bounds().size }, delegate->rootViewCtrl());
                window().addSubview(popup);
                return popup;
            } },
        { "recurring-until", sheet([]() { return std::make_shared<RecurringEndDateViewCtrl>(); }) },
        { "template-amount", sheet([]() { return std::make_shared<AmountViewCtrl>("12.5"); }) },
        { "date-range", sheet([]() { return std::make_shared<DateRangeViewCtrl>(); }) },
        { "passcode", sheet([]() {
             auto step = std::make_shared<VlxPasscodeViewCtrl>();
             step->setPassViewType_(VlxPasscodeViewCtrl::kPasscodeViewTypeNew);
             return step;
         }) },
        { "currency-settings", sheet([this]() {
             auto list = std::make_shared<CurrencyListTableViewCtrl>();
             list->setRootViewCtrl_(delegate->rootViewCtrl());
             list->setAccount_(AccountManager().getDefaultAccount());
             return list;
         }) },
        { "currency-popup",
            [this]() -> std::shared_ptr<ui::View> {
                auto popup = CurrencyListView::make(
                    window().bounds(), AccountManager().getDefaultAccount(), delegate->rootViewCtrl());
                window().addSubview(popup);
                return popup;
            } },
        // The account's currency row highlighted, as a press or the arrows leave it: its texts
        // keep the theme's colour over the row's highlight.
        { "currency-popup-highlighted",
            [this]() -> std::shared_ptr<ui::View> {
                auto popup = CurrencyListView::make(
                    window().bounds(), AccountManager().getDefaultAccount(), delegate->rootViewCtrl());
                window().addSubview(popup);
                driver->advance(1);
                auto& table = *popup->tableView_();
                auto chosen = popup->indexPathForChosenRow(table);
                EXPECT_TRUE(chosen) << "the account's currency is not in the list";
                if (chosen) {
                    table.selectRowAtIndexPath(*chosen, false, ui::TableViewScrollPosition::Middle);
                    auto cell = table.cellForRowAtIndexPath(*chosen);
                    EXPECT_TRUE(cell && cell->isSelected()) << "the row is not highlighted";
                }
                return popup;
            } },
        { "add-account",
            [this]() -> std::shared_ptr<ui::View> {
                auto popup = AccountEditView::make(window().bounds(), nullptr, delegate->rootViewCtrl());
                window().addSubview(popup);
                return popup;
            } },
        // Last: the alerts stay up until the app ends.
        { "transfer-comment",
            [this]() -> std::shared_ptr<ui::View> {
                auto popup = AccountTransferView::make(window().bounds(), delegate->rootViewCtrl(), {});
                window().addSubview(popup);
                driver->advance(1);
                const auto titles = popup->rowTitles();
                const auto comments = std::find(titles.begin(), titles.end(), "Comments");
                EXPECT_NE(comments, titles.end());
                if (comments != titles.end()) {
                    auto row = popup->tableView_()->cellForRowAtIndexPath({ 0, int(comments - titles.begin()) });
                    EXPECT_TRUE(driver->tapView(row).isOk());
                }
                driver->advance(1);
                EXPECT_TRUE(driver->typeText("lunch").isOk());
                const auto& windows = ui::Screen::main().windows();
                if (windows.empty())
                    return nullptr;
                // The comment is measured as typed in the alert's field.
                ui::TextField* field = nullptr;
                std::function<void(ui::View&)> findIn = [&](ui::View& view) {
                    if (auto* found = dynamic_cast<ui::TextField*>(&view); found && !field)
                        field = found;
                    for (const auto& subview : view.subviews())
                        findIn(*subview);
                };
                findIn(*windows.back());
                EXPECT_TRUE(field && field->text() == "lunch") << "the comment was not typed in the alert";
                // The field is the theme's: it stayed white on dark themes.
                if (field) {
                    EXPECT_EQ(relativeLuminance(field->backgroundColor()) < 0.2,
                        AppThemeConfig::instance().isDarkThemeSelected())
                        << "the comment field";
                }
                return windows.back();
            } },
        { "alert",
            [this]() -> std::shared_ptr<ui::View> {
                MessageAlert::show("Warning", "Select an end date greater than start date");
                driver->advance(1);
                const auto& windows = ui::Screen::main().windows();
                return windows.empty() ? nullptr : windows.back();
            } },
    };
    const char* layout = std::get<0>(GetParam());
    const std::string themeName = std::get<1>(GetParam());
    start(layout, themeName.c_str());
    const auto suffix = name(layout, themeName.c_str());
    const bool snapshots = themeName == "Tallibo Light" || themeName == "Tallibo Dark";
    for (const auto& c : cases) {
        const auto before = window().subviews();
        auto front = c.open();
        driver->advance(2);
        ASSERT_TRUE(front) << c.name << " (" << layout << ", " << themeName << ")";
        EXPECT_EQ(interfacetest::TextContrastCheck(*front).faults(), "")
            << c.name << " (" << layout << ", " << themeName << ")";
        if (snapshots) {
            ASSERT_TRUE(driver->snapshot("contrast-" + std::string(c.name) + "-" + suffix + ".png").isOk());
        }
        // Closed again: a sheet or form dismissed, a popup taken off.
        if (root().presentedViewController())
            root().dismissViewController(false);
        const auto after = window().subviews();
        for (const auto& view : after)
            if (std::find(before.begin(), before.end(), view) == before.end())
                view->removeFromSuperview();
        driver->advance(1);
    }
    shutDown();
}

INSTANTIATE_TEST_SUITE_P(LayoutsAndThemes, ScreenContrastThemeTest,
    ::testing::Combine(::testing::ValuesIn(kContrastLayouts), ::testing::ValuesIn(builtInThemes())),
    [](const ::testing::TestParamInfo<ScreenContrastThemeTest::ParamType>& info) {
        std::string text = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
        for (auto& c : text)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return text;
    });

// The cards of the sheets sit in the middle of the sheet (the tablet's sheet is narrower than the
// screen): the amount box, the end date's box and wheels, the Date Range rows, the passcode
// boxes; Forever lies below the wheels. The same screens on the phone, for the snapshots.
TEST_F(ScreenContrastTest, SheetCardsSitInTheMiddleOfTheSheet)
{
    auto expectCentred = [](const ui::View& card, const ui::View& sheet, const std::string& what) {
        EXPECT_NEAR(inWindow(card).midX(), inWindow(sheet).midX(), 1) << what;
    };
    for (const char* layout : kContrastLayouts) {
        for (const char* themeName : kContrastThemes) {
            const std::string suffix = name(layout, themeName);
            start(layout, themeName);

            auto sheet = presentSheet(std::make_shared<ui::ViewController>());
            sheet->pushViewController(std::make_shared<AmountViewCtrl>("12.5"), false);
            driver->advance(1);
            auto amount = driver->findId("AmountViewCtrl.amount");
            ASSERT_TRUE(amount && amount->superview()) << suffix;
            expectCentred(*amount->superview(), *sheet->view(), "amount box " + suffix);
            ASSERT_TRUE(driver->snapshot("sheet-amount-" + suffix + ".png").isOk());

            sheet->pushViewController(std::make_shared<RecurringEndDateViewCtrl>(), false);
            driver->advance(1);
            auto date = driver->findId("RecurringEndDateViewCtrl.date");
            auto picker = driver->findId("RecurringEndDateViewCtrl.picker");
            auto forever = driver->find("Forever");
            ASSERT_TRUE(date && date->superview() && picker && forever) << suffix;
            expectCentred(*date->superview(), *sheet->view(), "end date box " + suffix);
            expectCentred(*picker, *sheet->view(), "end date wheels " + suffix);
            expectCentred(*forever, *sheet->view(), "Forever " + suffix);
            EXPECT_GE(inWindow(*forever).minY(), inWindow(*picker).maxY()) << "Forever covers the wheels " << suffix;
            ASSERT_TRUE(driver->snapshot("sheet-end-date-" + suffix + ".png").isOk());
            root().dismissViewController(false);
            driver->advance(1);

            sheet = presentSheet(std::make_shared<DateRangeViewCtrl>());
            auto startRow = driver->findId("dateRange.start");
            ASSERT_TRUE(startRow && startRow->superview()) << suffix;
            expectCentred(*startRow->superview(), *sheet->view(), "Date Range rows " + suffix);
            ASSERT_TRUE(driver->snapshot("sheet-date-range-" + suffix + ".png").isOk());
            root().dismissViewController(false);
            driver->advance(1);

            auto step = std::make_shared<VlxPasscodeViewCtrl>();
            step->setPassViewType_(VlxPasscodeViewCtrl::kPasscodeViewTypeNew);
            sheet = presentSheet(step);
            auto boxes = step->view()->viewWithTag(VlxPasscodeViewCtrl::kPanelTag);
            ASSERT_TRUE(boxes) << suffix;
            expectCentred(*boxes, *sheet->view(), "passcode boxes " + suffix);
            ASSERT_TRUE(driver->snapshot("sheet-passcode-" + suffix + ".png").isOk());
            root().dismissViewController(false);
            driver->advance(1);
            shutDown();
        }
    }
}

// The passcode's keypad takes the theme's shade: dark keys with light figures in a dark theme (it
// stayed light there), light keys in a light one; its figures read on its keys in both.
TEST_F(ScreenContrastTest, PasscodeKeypadFollowsTheTheme)
{
    for (const char* layout : kContrastLayouts) {
        for (const char* themeName : kContrastThemes) {
            const std::string suffix = name(layout, themeName);
            start(layout, themeName);
            auto step = std::make_shared<VlxPasscodeViewCtrl>();
            step->setPassViewType_(VlxPasscodeViewCtrl::kPasscodeViewTypeNew);
            presentSheet(step);
            driver->advance(1);
            ui::Keypad* keypad = nullptr;
            std::function<void(ui::View&)> findIn = [&](ui::View& view) {
                if (auto* found = dynamic_cast<ui::Keypad*>(&view); found && !keypad)
                    keypad = found;
                for (const auto& subview : view.subviews())
                    findIn(*subview);
            };
            for (const auto& shown : ui::Screen::main().windows())
                findIn(*shown);
            ASSERT_TRUE(keypad) << "the keypad is up " << suffix;
            const bool dark = AppThemeConfig::instance().isDarkThemeSelected();
            EXPECT_EQ(relativeLuminance(keypad->backgroundColor()) < 0.2, dark) << suffix;
            EXPECT_EQ(interfacetest::TextContrastCheck(*keypad).faults(), "") << suffix;
            // The digit boxes are the theme's fields: they stayed white on dark themes.
            auto box = step->view()->viewWithTag(VlxPasscodeViewCtrl::kFirstBoxTag);
            ASSERT_TRUE(box) << suffix;
            EXPECT_EQ(relativeLuminance(box->backgroundColor()) < 0.2, dark) << "the passcode box, " << suffix;
            ASSERT_TRUE(driver->snapshot("passcode-keypad-" + suffix + ".png").isOk());
            root().dismissViewController(false);
            driver->advance(1);
            shutDown();
        }
    }
}

// The account's currency popup shows its search bar in the theme's shade: on dark themes the band
// around the field was white.
TEST_F(ScreenContrastTest, CurrencySearchBarTakesTheThemesShade)
{
    for (const char* layout : kContrastLayouts) {
        for (const char* themeName : kContrastThemes) {
            const std::string suffix = name(layout, themeName);
            start(layout, themeName);
            auto popup = CurrencyListView::make(
                window().bounds(), AccountManager().getDefaultAccount(), delegate->rootViewCtrl());
            window().addSubview(popup);
            driver->advance(2);
            ui::SearchBar* bar = nullptr;
            std::function<void(ui::View&)> findIn = [&](ui::View& view) {
                if (auto* found = dynamic_cast<ui::SearchBar*>(&view); found && !bar)
                    bar = found;
                for (const auto& subview : view.subviews())
                    findIn(*subview);
            };
            findIn(*popup);
            ASSERT_TRUE(bar) << suffix;
            // The band beside the field, at the bar's left edge.
            const auto band = bar->convertPoint({ 2, bar->bounds().height() / 2 }, nullptr);
            const auto picture = driver->render();
            const auto pixel = picture.pixel(int(band.x * driver->scale()), int(band.y * driver->scale()));
            const bool dark = AppThemeConfig::instance().isDarkThemeSelected();
            EXPECT_EQ(relativeLuminance(pixel) < 0.2, dark)
                << suffix << ": the band's luminance " << relativeLuminance(pixel);
            shutDown();
        }
    }
}

// The currency lists' A-Z index lies clear of every row's name and symbol, in the settings list
// and in the account's currency popup, where the list is narrower than the app (a sheet on the
// tablet).
TEST_F(ScreenContrastTest, CurrencyIndexLeavesTheSymbolsClear)
{
    for (const char* layout : kContrastLayouts) {
        for (const char* themeName : kContrastThemes) {
            const std::string suffix = name(layout, themeName);
            start(layout, themeName);
            auto expectClear = [&](ui::TableView& table, double stripLeft, const std::string& what) {
                int labels = 0;
                for (const auto& cell : table.visibleCells()) {
                    std::vector<ui::View*> pending { &cell->contentView() };
                    while (!pending.empty()) {
                        auto* view = pending.back();
                        pending.pop_back();
                        for (const auto& sub : view->subviews())
                            pending.push_back(sub.get());
                        auto* label = dynamic_cast<ui::Label*>(view);
                        if (!label || label->text().empty() || label->isHidden())
                            continue;
                        ++labels;
                        EXPECT_LE(inWindow(*label).maxX(), stripLeft)
                            << what << " '" << label->text() << "' " << suffix;
                    }
                }
                EXPECT_GT(labels, 10) << what << " " << suffix;
            };

            auto list = std::make_shared<CurrencyListTableViewCtrl>();
            list->setRootViewCtrl_(delegate->rootViewCtrl());
            list->setAccount_(AccountManager().getDefaultAccount());
            presentSheet(list);
            ASSERT_TRUE(list->tableView() && list->indexView()) << suffix;
            expectClear(*list->tableView(), inWindow(*list->indexView()).maxX() - ui::SectionIndexBar::kStripWidth,
                "settings list");
            ASSERT_TRUE(driver->snapshot("currency-settings-" + suffix + ".png").isOk());
            root().dismissViewController(false);
            driver->advance(1);

            auto popup = CurrencyListView::make(
                window().bounds(), AccountManager().getDefaultAccount(), delegate->rootViewCtrl());
            window().addSubview(popup);
            driver->advance(2);
            auto& table = *popup->tableView_();
            expectClear(table, inWindow(table).maxX() - ui::SectionIndexBar::kStripWidth, "account popup");
            ASSERT_TRUE(driver->snapshot("currency-popup-" + suffix + ".png").isOk());
            shutDown();
        }
    }
}

} // namespace
