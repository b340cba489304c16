#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SectionIndexBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "CategoryTestSupport.h"
#include "entry/screens/category/CategoryViewController.h"
#include "entry/screens/category/EditCategoryView.h"
#include "entry/screens/category/SelectAllCategoriesView.h"
#include "interface/categories/CategoryCollectionViewCell.h"
#include "interface/categories/CategoryLists.h"
#include "interface/categories/SelectExpCatViewController.h"
#include "store/ExpenseCategoryControl.h"
#include "store/IncomeExpDBInterface.h"

namespace {

using categorytest::CategoryScreenTest;

struct Chooser : SelectAllCategoryDelegate, SelectExpCatViewDelegate {
    void didSelectCategory(const std::string& category, std::int64_t iconIdx) override
    {
        heard.push_back(category + " #" + std::to_string(iconIdx));
    }
    void expenseCategoryDidSelected(const std::string& category) override { heard.push_back("list " + category); }
    std::vector<std::string> heard;
};

// One category's life as a user goes through it: made on the Categories screen, used by two
// expenses, picked in the grid and in the list with search and the index bar, renamed with its
// transactions, deleted, and gone from "Recent".
class CategoryLife : public CategoryScreenTest {
protected:
    void SetUp() override
    {
        CategoryScreenTest::SetUp();
        seedCategories();
        account = makeAccount("Cash", 1);
        navigation = showNavigation();
        host->driver.pumpUntilIdle();
    }

    void spend(const std::string& category)
    {
        ExpenseData record;
        record.accounts_ = account;
        record.amount_ = storetest::dec("12.5");
        record.category_ = category;
        record.date_ = storetest::at(2026, 1, 10, 9);
        ASSERT_TRUE(IncomeExpDBInterface().saveExpense(record));
    }

    void typeSearch(ui::SearchBar& bar, const std::string& text)
    {
        bar.searchTextField().becomeFirstResponder();
        ASSERT_TRUE(host->driver.typeText(text).isOk());
        host->driver.pumpUntilIdle();
    }

    std::shared_ptr<data::Object> account;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<Chooser> chooser = std::make_shared<Chooser>();
};

TEST_F(CategoryLife, AddUsePickRenameAndDelete)
{
    // 1. Made on the Categories screen, with the 12th icon.
    auto screen = std::make_shared<CategoryViewController>();
    navigation->pushViewController(screen, false);
    ASSERT_TRUE(pumpUntil([&] { return screen->isViewLoaded() && !screen->isLoading(); }));
    ASSERT_TRUE(host->driver.tapId("CategoryAddButton").isOk());
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.typeText("Zucchini").isOk());
    ASSERT_TRUE(host->driver.tapId("CategoryIcon.12").isOk());
    ASSERT_TRUE(host->driver.tapId("PopupDone").isOk());
    ASSERT_TRUE(pumpUntil([&] { return !screen->isLoading(); }));
    host->driver.advance(1);
    auto made = ExpenseCategoryControl().get("Zucchini");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->text("category"), "Others");
    EXPECT_EQ(made->integer("iconIdx"), 12);
    spend("Zucchini");
    spend("Zucchini");
    spend("Zucchini");
    spend("Zucchini"); // now the most used

    // 2. Picked in the grid: first under "Recent", then found by a search that ignores case.
    auto picker = SelectAllCategoriesView::create(host->bounds(), "Food", true);
    picker->setDelegate_(chooser);
    host->show(picker);
    ASSERT_TRUE(pumpUntil([&] { return !picker->isLoading(); }));
    ASSERT_EQ(picker->recentCategories().front().name_, "Zucchini");
    typeSearch(picker->searchBar(), "ZUCC");
    ASSERT_EQ(picker->activeGroups().size(), 1u);
    tapItem(picker->collectionView(), 1, 0);
    host->driver.advance(1);
    EXPECT_EQ(entrytest::joined(chooser->heard), "Zucchini #12");

    // 3. Picked in the list: the index bar's "Z" brings it into view, the search finds it too.
    auto list = std::make_shared<SelectExpCatViewController>();
    list->setDelegate(chooser);
    list->setSelectedIncCat_("Food");
    navigation->pushViewController(list, false);
    ASSERT_TRUE(pumpUntil([&] { return !list->isLoading(); }));
    auto* index = list->indexView();
    host->driver.tapAt(index->convertRect(index->titleRect(25), nullptr).center());
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.tap("Zucchini").isOk());
    typeSearch(*list->searchBar(), "zu");
    EXPECT_EQ(entrytest::joined(list->activeNames()), "Zucchini");
    ASSERT_TRUE(host->driver.tap("Back").isOk());
    host->driver.advance(1);
    EXPECT_EQ(chooser->heard.back(), "list Zucchini");

    // 4. Renamed on the Categories screen; the transactions follow when asked.
    ASSERT_TRUE(pumpUntil([&] { return !screen->isLoading(); }));
    auto& grid = *screen->collectionView();
    int others = -1;
    for (int section = 0; section < grid.numberOfSections(); ++section) {
        if (screen->activeGroups()[static_cast<std::size_t>(section)].category_ == "Others")
            others = section;
    }
    ASSERT_GE(others, 0);
    tapItem(grid, others, 2); // Café Noir, Gifts, Zucchini
    host->driver.advance(1);
    auto edit = std::dynamic_pointer_cast<EditCategoryView>(host->window->subviews().back());
    ASSERT_TRUE(edit);
    ASSERT_EQ(edit->catTextField().text(), "Zucchini");
    edit->catTextField().becomeFirstResponder();
    for (int i = 0; i < 8; ++i)
        host->driver.pressKey(ui::Key::Backspace);
    ASSERT_TRUE(host->driver.typeText("Courgette").isOk());
    host->driver.pressKey(ui::Key::Return);
    ASSERT_TRUE(host->driver.tapId("PopupDone").isOk());
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.tap("Rename Them").isOk());
    ASSERT_TRUE(pumpUntil([&] { return !screen->isLoading(); }));
    host->driver.advance(1);
    EXPECT_FALSE(ExpenseCategoryControl().get("Zucchini"));
    auto renamed = ExpenseCategoryControl().get("Courgette");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->text("recordUUID"), made->text("recordUUID"));
    EXPECT_EQ(renamed->integer("iconIdx"), 12);
    EXPECT_EQ(expenseCategories(), "Courgette;Courgette;Courgette;Courgette;");
    EXPECT_EQ(FrequentExpenseCategoryControl().get("Courgette")->count_, 4);

    // 5. Deleted: saved at once, and "Recent" no longer offers it.
    tapItem(grid, others, 1); // Café Noir, Courgette, Gifts
    host->driver.advance(1);
    edit = std::dynamic_pointer_cast<EditCategoryView>(host->window->subviews().back());
    ASSERT_TRUE(edit);
    ASSERT_EQ(edit->catTextField().text(), "Courgette");
    ASSERT_TRUE(host->driver.tapId("EditCategoryView.delete").isOk());
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.tap("Ok").isOk());
    ASSERT_TRUE(pumpUntil([&] { return !screen->isLoading(); }));
    EXPECT_FALSE(context->hasChanges());
    EXPECT_FALSE(ExpenseCategoryControl().get("Courgette"));
    picker = SelectAllCategoriesView::create(host->bounds(), "", true);
    host->show(picker);
    ASSERT_TRUE(pumpUntil([&] { return !picker->isLoading(); }));
    for (const auto& record : picker->recentCategories())
        EXPECT_NE(record.name_, "Courgette");
    EXPECT_EQ(expenseCategories(), "Courgette;Courgette;Courgette;Courgette;"); // the rows keep their text
}

} // namespace
