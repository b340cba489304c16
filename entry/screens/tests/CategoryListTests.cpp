#include <gtest/gtest.h>

#include "platform/data/testing/HeldCommits.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "CategoryTestSupport.h"
#include "interface/categories/CategoryLists.h"
#include "interface/categories/NewExpenseCategoryViewCtrl.h"
#include "interface/categories/NewIncomeCategoryViewCtrl.h"
#include "interface/categories/SelectExpCatViewController.h"
#include "interface/categories/SelectIncCatViewController.h"
#include "store/ExpenseCategoryControl.h"
#include "store/IncomeCategoryControl.h"

namespace {

using categorytest::CategoryScreenTest;

struct ListOpener : SelectExpCatViewDelegate, SelectIncCatViewDelegate {
    void expenseCategoryDidSelected(const std::string& category) override { heard.push_back(category); }
    void incomeCategoryDidSelected(const std::string& category) override { heard.push_back("income " + category); }
    std::vector<std::string> heard;
};

class CategoryListScreens : public CategoryScreenTest {
protected:
    void SetUp() override
    {
        CategoryScreenTest::SetUp();
        navigation = showNavigation();
        host->driver.pumpUntilIdle();
    }

    template <typename Screen> std::shared_ptr<Screen> push(const std::string& selected)
    {
        auto screen = std::make_shared<Screen>();
        screen->setDelegate(opener);
        screen->setSelectedIncCat_(selected);
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(pumpUntil([&] { return !screen->isLoading(); }));
        return screen;
    }

    void back()
    {
        ASSERT_TRUE(host->driver.tap("Back").isOk());
        host->driver.advance(1);
    }

    void search(CategoryListViewCtrl& screen, const std::string& text)
    {
        auto& field = screen.searchBar()->searchTextField();
        field.becomeFirstResponder();
        field.setText("");
        screen.searchBarTextDidChange(*screen.searchBar(), "");
        if (!text.empty()) {
            ASSERT_TRUE(host->driver.typeText(text).isOk());
        }
        host->driver.pumpUntilIdle();
    }

    // The first row the list shows at its top after scrolling.
    static int topRow(CategoryListViewCtrl& screen)
    {
        auto* table = screen.tableView();
        auto offset = table->contentOffset().y;
        int rows = static_cast<int>(screen.activeNames().size());
        for (int row = 0; row < rows; ++row) {
            auto rect = table->rectForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
            if (rect.origin.y + rect.size.height > offset + 1)
                return row;
        }
        return -1;
    }

    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ListOpener> opener = std::make_shared<ListOpener>();
};

TEST_F(CategoryListScreens, ListsEveryNameAndReportsTheLastTappedOneWhenLeft)
{
    seedCategories();
    auto screen = push<SelectExpCatViewController>("Food");
    EXPECT_EQ(entrytest::joined(screen->activeNames()), "Café Noir;Coffee;Food;Fuel;Gifts;Parking;Seafood");
    EXPECT_TRUE(host->driver.findId("CategoryList.tick"));
    back();
    EXPECT_EQ(entrytest::joined(opener->heard), "Food"); // nothing tapped: the opener's own name

    screen = push<SelectExpCatViewController>("Food");
    ASSERT_TRUE(host->driver.tap("Parking").isOk());
    ASSERT_TRUE(host->driver.tap("Coffee").isOk());
    back();
    EXPECT_EQ(entrytest::joined(opener->heard), "Food;Coffee");

    auto income = push<SelectIncCatViewController>("");
    EXPECT_EQ(entrytest::joined(income->activeNames()), "Salary");
    back();
    EXPECT_EQ(opener->heard.back(), "income ");
}

TEST_F(CategoryListScreens, SearchIgnoresCaseAndAccentsAndAClearedFieldListsEverything)
{
    seedCategories();
    auto screen = push<SelectExpCatViewController>("");
    struct Case {
        const char* text;
        const char* names;
    };
    const Case cases[] = {
        { "foo", "Food;Seafood" },
        { "FOO", "Food;Seafood" },
        { "cafe", "Café Noir" },
        { "CAFÉ", "Café Noir" },
        { "x", "" },
        { "", "Café Noir;Coffee;Food;Fuel;Gifts;Parking;Seafood" },
    };
    for (const auto& test : cases) {
        search(*screen, test.text);
        EXPECT_EQ(entrytest::joined(screen->activeNames()), test.names) << test.text;
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), static_cast<int>(screen->activeNames().size()));
    }
}

TEST_F(CategoryListScreens, IndexLettersScrollToTheFirstNameAfterThem)
{
    // Enough names that the list scrolls.
    for (const char* name : { "Apples", "Bills", "Books", "Cars", "Dogs", "Eggs", "Fish", "Gas", "Hats", "Ink", "Jam",
             "Kites", "Lamps", "Milk", "Nuts", "Oil", "Pens", "Rent", "Salary", "Tea", "Ümlaut", "Vans", "Wine" })
        addCategory("ExpenseCategory", name, "Others", 1);
    ASSERT_TRUE(context->save().isOk());
    auto screen = push<SelectExpCatViewController>("");
    auto* index = screen->indexView();
    ASSERT_TRUE(index);
    EXPECT_EQ(index->titles().size(), 26u);
    struct Case {
        const char* letter;
        const char* name;
    };
    const Case cases[] = { { "M", "Milk" }, { "S", "Salary" }, { "U", "Ümlaut" }, { "Z", "Wine" }, { "A", "Apples" } };
    for (const auto& test : cases) {
        int row = CategorySearch::rowForIndexLetter(screen->activeNames(), test.letter);
        ASSERT_GE(row, 0);
        EXPECT_EQ(screen->activeNames()[static_cast<std::size_t>(row)], test.name) << test.letter;
        // Touching the letter on the bar itself brings that row into view.
        int position = static_cast<int>(test.letter[0] - 'A');
        auto rect = index->titleRect(position);
        host->driver.tapAt(index->convertRect(rect, nullptr).center());
        host->driver.advance(1);
        auto* table = screen->tableView();
        auto rowRect = table->rectForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        EXPECT_GE(rowRect.origin.y, table->contentOffset().y - 1) << test.letter;
        EXPECT_LE(rowRect.origin.y + rowRect.size.height, table->contentOffset().y + table->bounds().size.height + 1)
            << test.letter;
    }
    EXPECT_EQ(topRow(*screen), 0); // "A" went back to the top
}

TEST_F(CategoryListScreens, ANewNameIsStoredBeforeItIsTickedAndTheListReadsItBack)
{
    seedCategories();
    auto screen = push<SelectExpCatViewController>("Food");
    ASSERT_TRUE(host->driver.tapId("CategoryList.add").isOk());
    host->driver.advance(1);
    auto* field = host->driver.findId("NewCategoryName.field").get();
    ASSERT_TRUE(field);

    // A refused name keeps the screen; a good one is stored in "Others", then ticked in the list.
    ASSERT_TRUE(host->driver.typeText("Fuel").isOk());
    ASSERT_TRUE(host->driver.tap("Back").isOk());
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.find("Category Already exists!."));
    ASSERT_TRUE(host->driver.tap("Ok").isOk());
    host->driver.advance(1);
    static_cast<ui::TextField*>(field)->setText("  Snacks ");
    ASSERT_TRUE(host->driver.tap("Back").isOk());
    host->driver.advance(1);
    EXPECT_TRUE(pumpUntil([&] { return !screen->isLoading(); }));

    auto stored = ExpenseCategoryControl().get("Snacks");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->text("category"), "Others");
    EXPECT_EQ(screen->selectedIncCat_value(), "Snacks");
    EXPECT_NE(
        std::find(screen->activeNames().begin(), screen->activeNames().end(), "Snacks"), screen->activeNames().end());
    EXPECT_FALSE(host->driver.findId("NewCategoryName.field"));
    back();
    EXPECT_EQ(opener->heard.back(), "Snacks");
}

// A new name the store failed to save was only logged: the screen stayed without a word. It now
// says so, keeps the typed name for another try, and nothing is stored or reported.
TEST_F(CategoryListScreens, AFailedSaveOfANewNameIsToldAndNothingIsKept)
{
    seedCategories();
    push<SelectExpCatViewController>("Food");
    ASSERT_TRUE(host->driver.tapId("CategoryList.add").isOk());
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.typeText("Snacks").isOk());
    poisonNextSave();
    ASSERT_TRUE(host->driver.tap("Back").isOk());
    host->driver.advance(1);
    EXPECT_TRUE(host->driver.find("The category could not be saved. Please try again."));
    EXPECT_FALSE(host->driver.find("cannot save: Poison.mustBeSet is required but not set"))
        << "the log's text is shown";
    ASSERT_TRUE(host->driver.tap("Ok").isOk());
    host->driver.advance(1);
    auto field = std::dynamic_pointer_cast<ui::TextField>(host->driver.findId("NewCategoryName.field"));
    ASSERT_TRUE(field) << "the screen stays";
    EXPECT_EQ(field->text(), "Snacks");
    EXPECT_FALSE(ExpenseCategoryControl().get("Snacks"));
    EXPECT_FALSE(context->hasChanges());
    EXPECT_TRUE(opener->heard.empty() || opener->heard.back() != "Snacks");
}

// The list pickers' "New Category" stored its name on the window's thread, whose commit waits for
// the disk. It is stored on a worker while the window goes on; the screen leaves and the name is
// reported once it is stored.
TEST_F(CategoryListScreens, ANewNameIsStoredOffTheWindowsThread)
{
    seedCategories();
    auto screen = push<SelectExpCatViewController>("Food");
    ASSERT_TRUE(host->driver.tapId("CategoryList.add").isOk());
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.typeText("Snacks").isOk());
    {
        data::testing::HeldCommits commits(context);
        ASSERT_TRUE(host->driver.tap("Back").isOk());
        host->driver.advance(1);
        EXPECT_EQ(commits.onWindowsThread(), 0) << "the name was stored on the window's thread";
        EXPECT_EQ(commits.offWindowsThread(), 1);
        EXPECT_TRUE(commits.answeredWhileHeld())
            << "the window's thread did not answer while the save waited for the disk";
    }
    EXPECT_TRUE(pumpUntil([&] { return !screen->isLoading(); }));
    EXPECT_TRUE(ExpenseCategoryControl().get("Snacks"));
    EXPECT_FALSE(host->driver.findId("NewCategoryName.field"));
    EXPECT_EQ(screen->selectedIncCat_value(), "Snacks") << "the list was not told the name stored";
}

TEST_F(CategoryListScreens, NewIncomeScreenLeavesOnAnEmptyNameAndStoresIncome)
{
    seedCategories();
    auto screen = push<SelectIncCatViewController>("Salary");
    ASSERT_TRUE(host->driver.tapId("CategoryList.add").isOk());
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.typeText("   ").isOk());
    ASSERT_TRUE(host->driver.tap("Back").isOk());
    host->driver.advance(1);
    EXPECT_FALSE(host->driver.findId("NewCategoryName.field"));
    EXPECT_EQ(countOf("IncomeCategory"), 1u);

    ASSERT_TRUE(host->driver.tapId("CategoryList.add").isOk());
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.typeText("Bonus").isOk());
    host->driver.pressKey(ui::Key::Return);
    host->driver.advance(1);
    EXPECT_TRUE(pumpUntil([&] { return !screen->isLoading(); }));
    EXPECT_TRUE(IncomeCategoryControl().get("Bonus"));
    EXPECT_FALSE(ExpenseCategoryControl().get("Bonus"));
    EXPECT_EQ(entrytest::joined(screen->activeNames()), "Bonus;Salary");
}

} // namespace
