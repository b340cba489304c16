#include <cmath>
#include <functional>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "platform/data/testing/FlushRecorder.h"
#include "platform/data/testing/HeldCommits.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "CategoryTestSupport.h"
#include "entry/screens/category/CategoryAddButton.h"
#include "entry/screens/category/CategoryViewController.h"
#include "entry/screens/category/EditCategoryView.h"
#include "entry/screens/category/FrequentExpenseCategoryView.h"
#include "entry/screens/category/NewCategoryView.h"
#include "entry/screens/category/SelectAllCategoriesView.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/categories/CategoryCollectionViewCell.h"
#include "interface/tests/TextContrastCheck.h"
#include "store/ExpenseCategoryControl.h"
#include "store/ExpenseControl.h"
#include "store/IncomeCategoryControl.h"

namespace {

using categorytest::CategoryScreenTest;

class CategoryManagement : public CategoryScreenTest {
protected:
    std::shared_ptr<CategoryViewController> openScreen()
    {
        screen = std::make_shared<CategoryViewController>();
        navigation = showNavigation();
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(pumpUntil([&] { return screen->isViewLoaded() && !screen->isLoading(); }));
        return screen;
    }

    std::string shown()
    {
        auto& grid = *screen->collectionView();
        return gridText(
            grid,
            [&](int section, int item) {
                auto cell = std::static_pointer_cast<CategoryCollectionViewCell>(
                    screen->cellForItemAtIndexPath(grid, ui::IndexPath::forItem(item, section)));
                return cell->label()->text();
            },
            [&](int section) { return screen->activeGroups()[static_cast<std::size_t>(section)].category_; });
    }

    // Opens the edit popup of the category at that place of the grid.
    std::shared_ptr<EditCategoryView> edit(int section, int item)
    {
        tapItem(*screen->collectionView(), section, item);
        host->driver.advance(1);
        return std::dynamic_pointer_cast<EditCategoryView>(host->window->subviews().back());
    }

    void rename(EditCategoryView& popup, const std::string& name)
    {
        popup.catTextField().setText(name);
        popup.enableSaveBtn();
        ASSERT_TRUE(host->driver.tapId("PopupDone").isOk());
        host->driver.advance(1);
    }

    void settle()
    {
        EXPECT_TRUE(pumpUntil([&] { return !screen->isLoading(); }));
        host->driver.advance(1);
    }

    std::shared_ptr<CategoryViewController> screen;
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(CategoryManagement, OpensOnExpensesGroupedAndSwitchesKind)
{
    seedCategories();
    openScreen();
    EXPECT_EQ(screen->title(), "Categories");
    EXPECT_TRUE(screen->isExpenseSelected());
    EXPECT_EQ(screen->searchBar()->placeholder(), "Search Expense Categories");
    EXPECT_EQ(shown(), "Car [Fuel, Parking] Daily [Coffee, Food, Seafood] Others [Café Noir, Gifts]");
    screen->selectKind(false);
    settle();
    EXPECT_EQ(screen->searchBar()->placeholder(), "Search Income Categories");
    EXPECT_EQ(shown(), "Work [Salary]");
}

TEST_F(CategoryManagement, AnEmptyStoreShowsNoSection)
{
    openScreen();
    EXPECT_EQ(screen->collectionView()->numberOfSections(), 0);
}

TEST_F(CategoryManagement, RenamingKeepsTheGroupAndAsksWhetherTransactionsFollow)
{
    seedCategories();
    auto account = makeAccount("Cash", 1);
    ExpenseControl expenses;
    for (const char* category : { "Food", "Food", "Fuel" })
        expenses.addNewExpenseWithAmount(
            storetest::dec("4"), category, storetest::at(2026, 1, 10), "None", "", nullptr, account);
    ASSERT_TRUE(context->save().isOk());
    AppSettingManager::setLastSelectedExpenseCategory("Food");
    openScreen();

    // Food, in "Daily": rename it and let the transactions follow.
    auto popup = edit(1, 1);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->catTextField().text(), "Food");
    rename(*popup, "  Groceries ");
    ASSERT_TRUE(host->driver.find("Rename Them"));
    ASSERT_TRUE(host->driver.tap("Rename Them").isOk());
    settle();
    EXPECT_FALSE(entrytest::PopupHost::isShown(popup));
    auto renamed = ExpenseCategoryControl().get("Groceries");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->text("category"), "Daily");
    EXPECT_EQ(renamed->text("recordUUID"), "Food-uuid");
    EXPECT_EQ(renamed->integer("iconIdx"), 8);
    EXPECT_EQ(FrequentExpenseCategoryControl().get("Groceries")->count_, 3);
    EXPECT_EQ(expenseCategories(), "Fuel;Groceries;Groceries;");
    EXPECT_EQ(AppSettingManager::getLastSelectedExpenseCategory().value_or(""), "Groceries");
    EXPECT_EQ(shown(), "Car [Fuel, Parking] Daily [Coffee, Groceries, Seafood] Others [Café Noir, Gifts]");

    // Fuel: another icon and a new name, transactions keep theirs.
    popup = edit(0, 0);
    ASSERT_TRUE(popup);
    tapItem(popup->collectionView(), 0, 5);
    rename(*popup, "Petrol");
    ASSERT_TRUE(host->driver.tap("Keep Their Name").isOk());
    settle();
    EXPECT_EQ(ExpenseCategoryControl().get("Petrol")->integer("iconIdx"), 6);
    EXPECT_EQ(ExpenseCategoryControl().get("Petrol")->text("category"), "Car");
    EXPECT_EQ(expenseCategories(), "Fuel;Groceries;Groceries;");
}

TEST_F(CategoryManagement, RenamingRefusesATakenNameAndAnEmptyNameChangesNothing)
{
    seedCategories();
    openScreen();
    auto popup = edit(1, 0); // Coffee
    ASSERT_TRUE(popup);
    rename(*popup, "Seafood");
    EXPECT_TRUE(host->driver.find("Category Already exists!."));
    ASSERT_TRUE(host->driver.tap("Ok").isOk());
    host->driver.advance(1);
    EXPECT_TRUE(entrytest::PopupHost::isShown(popup));
    rename(*popup, "Tea & cake");
    EXPECT_TRUE(host->driver.find("Please do not enter Special character(s)."));
    ASSERT_TRUE(host->driver.tap("Ok").isOk());
    host->driver.advance(1);
    rename(*popup, "   ");
    EXPECT_FALSE(entrytest::PopupHost::isShown(popup));
    settle();
    EXPECT_TRUE(ExpenseCategoryControl().get("Coffee"));
    EXPECT_EQ(countOf("ExpenseCategory"), 7u);

    // Only the icon: the name and group stay, nothing is asked.
    popup = edit(1, 0);
    tapItem(popup->collectionView(), 0, 9);
    ASSERT_TRUE(host->driver.tapId("PopupDone").isOk());
    settle();
    EXPECT_EQ(ExpenseCategoryControl().get("Coffee")->integer("iconIdx"), 10);
    EXPECT_EQ(ExpenseCategoryControl().get("Coffee")->text("category"), "Daily");
}

// A rename or a delete the store failed to save was only logged; the popup sat there without a
// word. Each is now told, the popup stays, and the category keeps its name and place.
TEST_F(CategoryManagement, AFailedRenameOrDeleteIsToldAndKeepsTheCategory)
{
    seedCategories();
    AppSettingManager::setLastSelectedExpenseCategory("Food");
    openScreen();
    auto popup = edit(1, 1); // Food
    ASSERT_TRUE(popup);
    poisonNextSave();
    rename(*popup, "Meals");
    EXPECT_TRUE(host->driver.find("The category could not be saved. Please try again."));
    ASSERT_TRUE(host->driver.tap("Ok").isOk());
    host->driver.advance(1);
    EXPECT_TRUE(popup->window()) << "the popup stays";
    EXPECT_TRUE(ExpenseCategoryControl().get("Food"));
    EXPECT_FALSE(ExpenseCategoryControl().get("Meals"));
    EXPECT_EQ(AppSettingManager::getLastSelectedExpenseCategory().value_or(""), "Food");

    poisonNextSave();
    ASSERT_TRUE(host->driver.tapId("EditCategoryView.delete").isOk());
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.tap("Ok").isOk());
    host->driver.advance(1);
    EXPECT_TRUE(host->driver.find("The category could not be deleted. Please try again."));
    ASSERT_TRUE(host->driver.tap("Ok").isOk());
    host->driver.advance(1);
    EXPECT_TRUE(popup->window()) << "the popup stays";
    EXPECT_TRUE(ExpenseCategoryControl().get("Food"));
    EXPECT_EQ(AppSettingManager::getLastSelectedExpenseCategory().value_or(""), "Food");
    EXPECT_FALSE(context->hasChanges());
    settle();
    EXPECT_EQ(shown(), "Car [Fuel, Parking] Daily [Coffee, Food, Seafood] Others [Café Noir, Gifts]");
}

TEST_F(CategoryManagement, DeletingAsksThenRemovesTheCategoryFromRecentAtOnce)
{
    seedCategories();
    AppSettingManager::setLastSelectedExpenseCategory("Food");
    openScreen();
    auto popup = edit(1, 1); // Food, the most used
    ASSERT_TRUE(popup);
    // Cancel keeps it.
    ASSERT_TRUE(host->driver.tapId("EditCategoryView.delete").isOk());
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.find("Do you want to delete the category \"Food\"."));
    ASSERT_TRUE(host->driver.tap("Cancel").isOk());
    host->driver.advance(1);
    EXPECT_TRUE(ExpenseCategoryControl().get("Food"));
    // Ok deletes it and its counter, saved at once.
    ASSERT_TRUE(host->driver.tapId("EditCategoryView.delete").isOk());
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.tap("Ok").isOk());
    settle();
    EXPECT_FALSE(context->hasChanges());
    EXPECT_FALSE(ExpenseCategoryControl().get("Food"));
    EXPECT_FALSE(FrequentExpenseCategoryControl().get("Food"));
    EXPECT_FALSE(AppSettingManager::getLastSelectedExpenseCategory());
    EXPECT_EQ(shown(), "Car [Fuel, Parking] Daily [Coffee, Seafood] Others [Café Noir, Gifts]");

    // The picker no longer offers it under "Recent".
    auto picker = SelectAllCategoriesView::create(host->bounds(), "", true);
    host->show(picker);
    ASSERT_TRUE(pumpUntil([&] { return !picker->isLoading(); }));
    std::string recent;
    for (const auto& record : picker->recentCategories())
        recent += record.name_ + ";";
    EXPECT_EQ(recent, "Fuel;Gifts;");
}

TEST_F(CategoryManagement, SearchFollowsTheStoreAndANewCategoryLandsInOthersOfTheKind)
{
    seedCategories();
    openScreen();
    auto& field = screen->searchBar()->searchTextField();
    field.becomeFirstResponder();
    ASSERT_TRUE(host->driver.typeText("FOOD").isOk());
    EXPECT_EQ(shown(), "Daily [Food, Seafood]");
    // A category deleted during a search leaves the search list too.
    auto popup = edit(0, 1); // Seafood
    ASSERT_TRUE(host->driver.tapId("EditCategoryView.delete").isOk());
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.tap("Ok").isOk());
    settle();
    EXPECT_EQ(shown(), "Daily [Food]");
    field.setText("");
    screen->searchBarTextDidChange(*screen->searchBar(), "");
    EXPECT_EQ(shown(), "Car [Fuel, Parking] Daily [Coffee, Food] Others [Café Noir, Gifts]");

    screen->selectKind(false);
    settle();
    ASSERT_TRUE(host->driver.tapId("CategoryAddButton").isOk());
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.typeText("Bonus").isOk());
    host->driver.pressKey(ui::Key::Return);
    settle();
    auto bonus = IncomeCategoryControl().get("Bonus");
    ASSERT_TRUE(bonus);
    EXPECT_EQ(bonus->text("category"), "Others");
    EXPECT_EQ(shown(), "Others [Bonus] Work [Salary]");
}

TEST_F(CategoryManagement, TheAddButtonFoldsWhileTheGridIsScrolledDown)
{
    for (int i = 0; i < 40; ++i)
        addCategory("ExpenseCategory", "Item" + std::to_string(10 + i), "Group" + std::to_string(i / 8), 1);
    ASSERT_TRUE(context->save().isOk());
    openScreen();
    EXPECT_EQ(screen->addButton()->text(), "New Category");
    screen->collectionView()->setContentOffset({ 0, 200 });
    host->driver.advance(0.5);
    EXPECT_EQ(screen->addButton()->text(), "");
    EXPECT_EQ(screen->addButton()->currentWidth(), CategoryAddButton::kNarrowWidth);
    screen->collectionView()->setContentOffset({ 0, 0 });
    host->driver.advance(0.5);
    EXPECT_EQ(screen->addButton()->text(), "New Category");
    EXPECT_EQ(screen->addButton()->currentWidth(), CategoryAddButton::kWideWidth);
}

// The category screen with the store's syncs counted by thread: the recorder is made before the
// store opens.
class CategoryManagementOnASlowDisk : public CategoryManagement {
protected:
    // "PurseApp.sqlite-wal by SQLite, ...": the store's flushes the window's thread made.
    std::string storeFlushesOnWindowsThread() const
    {
        return flushes.describeOn(std::this_thread::get_id(), "PurseApp.sqlite");
    }

    data::testing::FlushRecorder flushes;
};

// A new category, a rename and a deletion used to be saved on the window's thread, whose commit
// waits for the disk: on a slow disk the window froze until each ended. Each is saved on a worker;
// while its commit waits the window's thread answers, and the popup closes once it is saved.
TEST_F(CategoryManagementOnASlowDisk, AddRenameAndDeleteAreSavedOffTheWindowsThreadWhichAnswersMeanwhile)
{
    seedCategories();
    openScreen();
    struct Change {
        const char* name;
        std::function<std::shared_ptr<ui::View>()> make; // answers the popup it saved from
        const char* shown; // the grid once saved
    };
    const Change changes[] = {
        { "a new category",
            [&]() -> std::shared_ptr<ui::View> {
                EXPECT_TRUE(host->driver.tapId("CategoryAddButton").isOk());
                host->driver.advance(1);
                auto popup = std::dynamic_pointer_cast<NewCategoryView>(host->window->subviews().back());
                EXPECT_TRUE(popup);
                EXPECT_TRUE(host->driver.typeText("Snacks").isOk());
                host->driver.pressKey(ui::Key::Return);
                return popup;
            },
            "Car [Fuel, Parking] Daily [Coffee, Food, Seafood] Others [Café Noir, Gifts, Snacks]" },
        { "Coffee renamed",
            [&]() -> std::shared_ptr<ui::View> {
                auto popup = edit(1, 0);
                EXPECT_TRUE(popup);
                if (popup)
                    rename(*popup, "Tea");
                return popup;
            },
            "Car [Fuel, Parking] Daily [Food, Seafood, Tea] Others [Café Noir, Gifts, Snacks]" },
        { "Seafood deleted",
            [&]() -> std::shared_ptr<ui::View> {
                auto popup = edit(1, 1);
                EXPECT_TRUE(host->driver.tapId("EditCategoryView.delete").isOk());
                host->driver.advance(1);
                EXPECT_TRUE(host->driver.tap("Ok").isOk());
                return popup;
            },
            "Car [Fuel, Parking] Daily [Food, Tea] Others [Café Noir, Gifts, Snacks]" },
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        flushes.forget();
        std::shared_ptr<ui::View> popup;
        {
            data::testing::HeldCommits commits(context);
            popup = change.make();
            ASSERT_TRUE(popup);
            settle();
            EXPECT_EQ(commits.onWindowsThread(), 0) << "saved on the window's thread";
            EXPECT_GT(commits.offWindowsThread(), 0) << "nothing was saved: the case shows nothing";
            EXPECT_TRUE(commits.answeredWhileHeld())
                << "the window's thread did not answer while the save waited for the disk";
        }
        EXPECT_EQ(storeFlushesOnWindowsThread(), "") << "the window's thread flushed the store";
        EXPECT_FALSE(entrytest::PopupHost::isShown(popup)) << "the popup stayed once saved";
        EXPECT_FALSE(context->hasChanges());
        EXPECT_EQ(shown(), change.shown);
    }
    EXPECT_TRUE(ExpenseCategoryControl().get("Snacks"));
    EXPECT_TRUE(ExpenseCategoryControl().get("Tea"));
    EXPECT_FALSE(ExpenseCategoryControl().get("Coffee"));
    EXPECT_FALSE(ExpenseCategoryControl().get("Seafood"));
}

} // namespace

namespace {

// The screen as the app shows it: in the settings' navigation stack under a tab bar.
class CategoryScreenPictures : public categorytest::CategoryScreenTest,
                               public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {
protected:
    std::string_view device() const override { return std::get<1>(GetParam()); }
};

TEST_P(CategoryScreenPictures, ScreenPopupsAndPickerInTheTheme)
{
    auto [theme, device] = GetParam();
    AppThemeConfig::instance().setTheme(theme);
    seedCategories();
    auto screen = std::make_shared<CategoryViewController>();
    auto navigation = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({ navigation });
    ui::setRootViewController(*host->window, tabs);
    navigation->pushViewController(screen, false);
    ASSERT_TRUE(pumpUntil([&] { return screen->isViewLoaded() && !screen->isLoading(); }));
    host->driver.advance(1);

    // The add button lies inside the screen, clear of the tab bar.
    auto add = host->driver.findId("CategoryAddButton");
    ASSERT_TRUE(add);
    auto addFrame = add->convertRect(add->bounds(), nullptr);
    auto bar = tabs->tabBar().convertRect(tabs->tabBar().bounds(), nullptr);
    EXPECT_LE(addFrame.origin.y + addFrame.size.height, bar.origin.y) << "the add button runs under the tab bar";

    std::string suffix = std::string(theme == std::string("Tallibo Light") ? "light" : "dark") + "-"
        + (device == std::string("iPad") ? "tablet" : "phone") + ".png";
    ASSERT_TRUE(host->driver.snapshot("categories-screen-" + suffix).isOk());
    tapItem(*screen->collectionView(), 1, 1);
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.snapshot("categories-edit-" + suffix).isOk());
    ASSERT_TRUE(host->driver.tapId("PopupClose").isOk());
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.tapId("CategoryAddButton").isOk());
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.typeText("Pet food").isOk());
    ASSERT_TRUE(host->driver.snapshot("categories-new-" + suffix).isOk());
    ASSERT_TRUE(host->driver.tapId("PopupTitleClose").isOk());
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.tap(base::L("Discard")).isOk());
    host->driver.advance(1);

    auto picker = SelectAllCategoriesView::create(host->bounds(), "Seafood", true);
    host->show(picker);
    ASSERT_TRUE(pumpUntil([&] { return !picker->isLoading(); }));
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.snapshot("categories-picker-" + suffix).isOk());
    picker->removeFromSuperview();

    auto frequent = FrequentExpenseCategoryView::create(host->bounds(), "Food");
    host->show(frequent);
    ASSERT_TRUE(pumpUntil([&] { return !frequent->isLoading(); }));
    ASSERT_TRUE(host->driver.tapId("FrequentSlot.2").isOk());
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.snapshot("categories-frequent-" + suffix).isOk());
}

// The selected kind's title sat in the accent on an accent fill (1:1) in every theme: each text of
// the screen, the segments and the search field with typed text among them, reads at 4.5:1.
TEST_P(CategoryScreenPictures, EveryTextReadsInEveryTheme)
{
    auto [unused, device] = GetParam();
    (void)unused;
    seedCategories();
    for (const char* theme : { "Tallibo Dark", "Tangerine Dark", "Tangerine High Contrast", "Emerald Dark",
             "Emerald High Contrast", "Aqua Dark", "Aqua High Contrast", "Fuchsia Dark", "Fuchsia High Contrast",
             "Tallibo Light", "Purple Light", "Purplest" }) {
        AppThemeConfig::instance().setTheme(theme);
        CustomThemes::setCustomThemes();
        auto screen = std::make_shared<CategoryViewController>();
        auto navigation = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
        auto tabs = std::make_shared<ui::TabBarController>();
        tabs->setViewControllers({ navigation });
        ui::setRootViewController(*host->window, tabs);
        navigation->pushViewController(screen, false);
        ASSERT_TRUE(pumpUntil([&] { return screen->isViewLoaded() && !screen->isLoading(); }));
        host->driver.advance(1);
        interfacetest::TextContrastCheck shown(*screen->view());
        EXPECT_EQ(shown.faults(), "") << theme << " on " << device;
        const auto& measured = shown.measured();
        EXPECT_TRUE(std::any_of(measured.begin(), measured.end(), [](auto& line) {
            return line.starts_with("'Expense'");
        })) << "the segments were measured";
        screen->searchBar()->setText("Foo");
        host->driver.pumpUntilIdle();
        EXPECT_EQ(interfacetest::TextContrastCheck(*screen->view()).faults(), "") << theme << ", searching";
        if (std::string(theme) == "Tangerine Dark") {
            ASSERT_TRUE(host->driver.snapshot(std::string("categories-contrast-") + device + ".png").isOk());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, CategoryScreenPictures,
    ::testing::Values(std::tuple { "Tallibo Light", "iPhone 6" }, std::tuple { "Tallibo Dark", "iPhone 6" },
        std::tuple { "Tallibo Light", "iPad" }));

} // namespace

namespace {

// How many rows of icons the grid shows: the rows of the cells of which at least three quarters lie
// within its bounds (an icon sits in the middle of its cell).
int rowsShown(const ui::CollectionView& grid)
{
    std::set<double> tops;
    for (const auto& cell : grid.visibleCells()) {
        auto frame = cell->frame();
        double shown = std::min(frame.maxY(), grid.bounds().maxY()) - std::max(frame.minY(), grid.bounds().minY());
        if (shown >= 0.75 * frame.size.height)
            tops.insert(std::round(frame.minY()));
    }
    return int(tops.size());
}

} // namespace

// Used to go wrong: while a category's name was typed on the phone, the popup shrank above its
// bottom bar (lifted over the keyboard's bar) and kept its gap to it: the grid lost its last row of
// icons, and the New Category button of the screen behind showed in the gap. While the keyboard is
// up the panel goes on down to the bar and up to the top of the safe area, keeping the rows it
// showed; on the tablet, where it fits, it stays as it was.
TEST_F(CategoryManagement, WhileANameIsTypedThePopupReachesTheBarAndKeepsItsRows)
{
    seedCategories();
    for (const char* device : { "iPhone 6", "iPad" }) {
        for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
            const std::string name = std::string(device) + ", " + theme;
            AppThemeConfig::instance().setTheme(theme);
            CustomThemes::setCustomThemes();
            host.reset();
            host = std::make_unique<entrytest::PopupHost>(device);
            screen = std::make_shared<CategoryViewController>();
            auto stack = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
            auto tabs = std::make_shared<ui::TabBarController>();
            tabs->setViewControllers({ stack });
            ui::setRootViewController(*host->window, tabs);
            stack->pushViewController(screen, false);
            ASSERT_TRUE(pumpUntil([&] { return screen->isViewLoaded() && !screen->isLoading(); })) << name;
            host->driver.advance(1);
            auto popup = edit(1, 0);
            ASSERT_TRUE(popup) << name;
            auto* panel = popup->collectionView().superview()->superview();
            const auto panelBefore = panel->convertRect(panel->bounds(), nullptr);
            const int rowsBefore = rowsShown(popup->collectionView());
            ASSERT_GE(rowsBefore, 5) << name;

            ASSERT_TRUE(popup->catTextField().becomeFirstResponder()) << name;
            ASSERT_TRUE(host->driver.typeText(" & Tea").isOk()) << name;
            host->driver.advance(1);
            ASSERT_TRUE(ui::Keyboard::isVisible()) << name;
            auto save = host->driver.findId("PopupDone");
            ASSERT_TRUE(save && save->isShownOnScreen() && save->superview()) << name;
            const auto bar = save->superview()->convertRect(save->superview()->bounds(), nullptr);
            const auto typing = panel->convertRect(panel->bounds(), nullptr);
            EXPECT_LE(bar.maxY(), ui::Keyboard::frame().minY() + 0.5)
                << name << ": the keyboard's bar covers the popup";
            EXPECT_LE(typing.maxY(), bar.minY() + 0.5) << name << ": the panel runs under the bottom bar";
            EXPECT_GE(typing.minY(), 0) << name;
            if (typing.size.height < panelBefore.size.height - 0.5) {
                auto add = host->driver.findId("CategoryAddButton");
                ASSERT_TRUE(add) << name;
                const auto addFrame = add->convertRect(add->bounds(), nullptr);
                EXPECT_GE(typing.maxY(), bar.minY() - 0.5)
                    << name << ": the screen behind shows between the panel and the bar, the New Category button "
                    << (addFrame.maxY() > typing.maxY() && addFrame.minY() < bar.minY() ? "among it" : "not");
            }
            EXPECT_EQ(rowsShown(popup->collectionView()), rowsBefore) << name << ": the grid lost a row";
            const std::string file = std::string("categories-edit-typing-")
                + (device == std::string("iPad") ? "tablet" : "phone") + "-"
                + (AppThemeConfig::instance().isDarkThemeSelected() ? "dark" : "light") + ".png";
            EXPECT_TRUE(host->driver.snapshot(file).isOk()) << name;
            popup->catTextField().resignFirstResponder();
            host->driver.advance(1);
            host->window->setHidden(true);
        }
    }
}
