#include <cmath>

#include <gtest/gtest.h>

#include "platform/data/Context.h"
#include "platform/data/Store.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TextField.h"

#include "CategoryTestSupport.h"
#include "entry/screens/category/CategoryAddButton.h"
#include "entry/screens/category/NewCategoryView.h"
#include "entry/screens/category/SelectAllCategoriesView.h"
#include "interface/categories/CategoryCollectionViewCell.h"
#include "interface/categories/CategoryCollectionViewHeaderCell.h"
#include "store/ExpenseCategoryControl.h"
#include "store/IncomeCategoryControl.h"

namespace {

using categorytest::CategoryScreenTest;

struct PickerChooser : SelectAllCategoryDelegate {
    void didSelectCategory(const std::string& category, std::int64_t iconIdx) override
    {
        heard.push_back(category + " #" + std::to_string(iconIdx));
    }
    std::vector<std::string> heard;
};

class CategoryPicker : public CategoryScreenTest {
protected:
    std::shared_ptr<SelectAllCategoriesView> open(const std::string& selected, bool isExpense = true)
    {
        auto picker = SelectAllCategoriesView::create(host->bounds(), selected, isExpense);
        picker->setDelegate_(chooser);
        host->show(picker);
        EXPECT_TRUE(pumpUntil([&] { return !picker->isLoading(); }));
        return picker;
    }

    static std::string shown(SelectAllCategoriesView& picker)
    {
        auto& grid = picker.collectionView();
        return gridText(
            grid,
            [&](int section, int item) {
                auto cell = std::static_pointer_cast<CategoryCollectionViewCell>(
                    picker.cellForItemAtIndexPath(grid, ui::IndexPath::forItem(item, section)));
                return cell->label()->text() + (cell->isMarked() ? "*" : "");
            },
            [&](int section) {
                return section == 0 ? std::string("Recent")
                                    : picker.activeGroups()[static_cast<std::size_t>(section - 1)].category_;
            });
    }

    void search(SelectAllCategoriesView& picker, const std::string& text)
    {
        auto& field = picker.searchBar().searchTextField();
        field.becomeFirstResponder();
        field.setText("");
        picker.searchBarTextDidChange(picker.searchBar(), "");
        if (!text.empty()) {
            auto status = host->driver.typeText(text);
            ASSERT_TRUE(status.isOk()) << status.message();
        }
        host->driver.pumpUntilIdle();
    }

    std::shared_ptr<PickerChooser> chooser = std::make_shared<PickerChooser>();
};

TEST_F(CategoryPicker, ShowsTheMostUsedFirstThenEveryGroupAndMarksTheChoice)
{
    seedCategories();
    auto picker = open("Seafood");
    EXPECT_EQ(shown(*picker),
        "Recent [Food, Fuel, Gifts] Car [Fuel, Parking] Daily [Coffee, Food, Seafood*] Others [Café Noir, Gifts]");
    EXPECT_EQ(picker->searchBar().placeholder(), "Search Expense Categories");

    // The income side lists its own kind.
    auto income = open("Salary", false);
    EXPECT_EQ(shown(*income), "Recent [Salary*] Work [Salary*]");
    EXPECT_EQ(income->searchBar().placeholder(), "Search Income Categories");
}

// The recent ones used to stay on show whatever was typed; a search now filters them like the
// groups below.
TEST_F(CategoryPicker, RecentHoldsAtMostEightAndFollowsTheSearch)
{
    FrequentExpenseCategoryControl counters;
    for (int i = 0; i < 12; ++i) {
        auto name = "Cat" + std::to_string(10 + i);
        addCategory("ExpenseCategory", name, "Others", i + 1);
        for (int use = 0; use < 20 - i; ++use)
            ASSERT_TRUE(counters.updateCount(name).isOk());
    }
    ASSERT_TRUE(context->save().isOk());
    auto picker = open("");
    ASSERT_EQ(picker->collectionView().numberOfItemsInSection(0), 8);
    EXPECT_EQ(picker->recentCategories().front().name_, "Cat10");
    EXPECT_EQ(picker->recentCategories().back().name_, "Cat17");
    search(*picker, "cat2");
    EXPECT_EQ(picker->collectionView().numberOfItemsInSection(0), 0) << "Cat20 and Cat21 are not among the recent";
    EXPECT_EQ(picker->collectionView().numberOfItemsInSection(1), 2); // Cat20, Cat21
    search(*picker, "cat1");
    EXPECT_EQ(picker->collectionView().numberOfItemsInSection(0), 8);
    search(*picker, "cat15");
    ASSERT_EQ(picker->collectionView().numberOfItemsInSection(0), 1);
    EXPECT_EQ(picker->recentCategories().front().name_, "Cat15");
}

TEST_F(CategoryPicker, SearchIgnoresCaseAndAccentsAndAnEmptyTextShowsEverything)
{
    seedCategories();
    auto picker = open("");
    const std::string everything
        = "Recent [Food, Fuel, Gifts] Car [Fuel, Parking] Daily [Coffee, Food, Seafood] Others [Café Noir, Gifts]";
    struct Case {
        const char* text;
        const char* grid;
    };
    const Case cases[] = {
        { "FOO", "Recent [Food] Daily [Food, Seafood]" },
        { "cafe", "Recent [] Others [Café Noir]" },
        { "CAFÉ", "Recent [] Others [Café Noir]" },
        { "f", "Recent [Food, Fuel, Gifts] Car [Fuel] Daily [Coffee, Food, Seafood] Others [Café Noir, Gifts]" },
        { "zzz", "Recent []" },
        { "", everything.c_str() },
    };
    for (const auto& test : cases) {
        search(*picker, test.text);
        EXPECT_EQ(shown(*picker), test.grid) << test.text;
    }
    // Cancel leaves the search list.
    search(*picker, "fuel");
    picker->searchBarCancelButtonClicked(picker->searchBar());
    EXPECT_EQ(shown(*picker), everything);
}

// A search that found nothing left a blank grid, as if the picker were still loading or broken.
// "No results" shows over the grid exactly while a search matches nothing, recent ones included.
TEST_F(CategoryPicker, ASearchThatFindsNothingSaysNoResults)
{
    seedCategories();
    auto picker = open("");
    auto shownNoResults = [&] {
        auto label = host->driver.findId("NoResults");
        return label && !label->isHidden() && label->window();
    };
    EXPECT_FALSE(shownNoResults()) << "no search yet";
    struct Case {
        const char* text;
        bool nothingFound;
    };
    const Case cases[] = { { "zzz", true }, { "cafe", false }, { "qq", true }, { "", false }, { "fuel", false } };
    for (const auto& test : cases) {
        search(*picker, test.text);
        EXPECT_EQ(shownNoResults(), test.nothingFound) << test.text;
    }
    search(*picker, "zzz");
    ASSERT_TRUE(shownNoResults());
    auto label = host->driver.findId("NoResults");
    auto area = label->convertRect(label->bounds(), nullptr);
    auto grid = picker->collectionView().convertRect(picker->collectionView().bounds(), nullptr);
    EXPECT_TRUE(grid.contains(area)) << "the words lie over the grid";
    picker->searchBarCancelButtonClicked(picker->searchBar());
    EXPECT_FALSE(shownNoResults()) << "Cancel ends the search";
}

TEST_F(CategoryPicker, ATapTellsAtOnceAndClosesHalfASecondLater)
{
    seedCategories();
    auto picker = open("Food");
    // The wait before the close is the start of the close's animation: it takes its time only
    // when animations do.
    ui::Animator::setInstant(false);
    tapItem(picker->collectionView(), 3, 0); // Others: Café Noir
    EXPECT_EQ(entrytest::joined(chooser->heard), "Café Noir #3");
    EXPECT_TRUE(entrytest::PopupHost::isShown(picker));
    host->driver.advance(SelectAllCategoriesView::kCloseDelay - 0.1);
    EXPECT_TRUE(entrytest::PopupHost::isShown(picker)) << "the tick did not show for half a second";
    host->driver.advance(PopupFrameView::kSpringSeconds + 0.2);
    ui::Animator::setInstant(true);
    EXPECT_FALSE(entrytest::PopupHost::isShown(picker));

    // From "Recent": the counter's name and icon; Close tells nobody.
    picker = open("Food");
    tapItem(picker->collectionView(), 0, 1);
    EXPECT_EQ(entrytest::joined(chooser->heard), "Café Noir #3;Fuel #4");
    picker = open("Food");
    tapId("PopupClose");
    host->driver.advance(1);
    EXPECT_FALSE(entrytest::PopupHost::isShown(picker));
    EXPECT_EQ(chooser->heard.size(), 2u);
}

TEST_F(CategoryPicker, OpensOnTheChosenCategoryInWhicheverGroupItIs)
{
    // Many groups, so that the later ones lie below the first screen.
    for (int group = 0; group < 12; ++group) {
        for (int item = 0; item < 6; ++item)
            addCategory("ExpenseCategory", "G" + std::to_string(10 + group) + "-" + std::to_string(item),
                "Group" + std::to_string(10 + group), item + 1);
    }
    addCategory("ExpenseCategory", "Tail", "Others", 1);
    ASSERT_TRUE(context->save().isOk());
    ASSERT_TRUE(FrequentExpenseCategoryControl().updateCount("G10-0").isOk());

    struct Case {
        const char* selected;
        bool scrolled;
    };
    const Case cases[] = {
        { "G20-4", true }, // a group of its own, far down
        { "Tail", true }, // the group "Others"
        { "G10-0", false }, // among the recent ones: the grid stays at its top
        { "Unknown", false }, // nowhere: the grid stays at its top
        { "", false },
    };
    for (const auto& test : cases) {
        for (bool listsFirst : { false, true }) {
            SCOPED_TRACE(listsFirst ? "lists before the first layout" : "lists after it");
            std::shared_ptr<SelectAllCategoriesView> picker;
            if (listsFirst) {
                // The lists arrive before the popup is in a window.
                picker = SelectAllCategoriesView::create(host->bounds(), test.selected, true);
                ASSERT_TRUE(pumpUntil([&] { return !picker->isLoading(); }));
                host->show(picker);
            } else {
                picker = open(test.selected);
            }
            auto& grid = picker->collectionView();
            host->driver.pumpUntilIdle();
            bool visible = false;
            for (const auto& cell : grid.visibleCells()) {
                auto category = std::static_pointer_cast<CategoryCollectionViewCell>(cell);
                auto frame = cell->frame();
                bool inside = frame.origin.y >= grid.contentOffset().y - 1
                    && frame.origin.y + frame.size.height <= grid.contentOffset().y + grid.bounds().size.height + 1;
                if (category->isMarked() && inside && grid.indexPathForCell(*cell)->section > 0)
                    visible = true;
            }
            EXPECT_EQ(grid.contentOffset().y > 0, test.scrolled) << test.selected;
            if (test.scrolled) {
                EXPECT_TRUE(visible) << test.selected;
            }
            picker->removeFromSuperview();
        }
    }
}

TEST_F(CategoryPicker, AnEmptyStoreGivesOnlyTheRecentHeader)
{
    auto picker = open("Food");
    EXPECT_EQ(shown(*picker), "Recent []");
    EXPECT_TRUE(picker->isCollectionViewEmpty());
    EXPECT_EQ(picker->collectionView().contentOffset().y, 0);
}

TEST_F(CategoryPicker, ANewCategoryIsStoredChosenAndListedWhileThePickerStaysOpen)
{
    seedCategories();
    auto picker = open("Food");
    tapId("CategoryAddButton");
    auto popup = std::dynamic_pointer_cast<NewCategoryView>(host->window->subviews().back());
    ASSERT_TRUE(popup);
    ASSERT_TRUE(host->driver.typeText("Tea").isOk());
    tapItem(popup->collectionView(), 0, 2); // the third icon
    tapId("PopupDone");
    EXPECT_TRUE(pumpUntil([&] { return !picker->isLoading(); }));
    host->driver.advance(1);

    EXPECT_EQ(entrytest::joined(chooser->heard), "Tea #3");
    EXPECT_FALSE(entrytest::PopupHost::isShown(popup));
    EXPECT_TRUE(entrytest::PopupHost::isShown(picker));
    auto stored = ExpenseCategoryControl().get("Tea");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->text("category"), "Others");
    EXPECT_EQ(stored->integer("iconIdx"), 3);
    EXPECT_EQ(shown(*picker),
        "Recent [Food, Fuel, Gifts] Car [Fuel, Parking] Daily [Coffee, Food, Seafood] Others [Café Noir, Gifts, Tea*]");
}

// The picker as each device shows it.
class CategoryPickerOnDevice : public CategoryPicker, public ::testing::WithParamInterface<const char*> {
protected:
    std::string_view device() const override { return GetParam(); }
};

// After a new category was saved the grid scrolled itself to it: the add button lost its title
// but kept its wide frame and covered the grid. Whatever the button shows, its frame has the width
// that goes with it at the same right edge, and a tap inside that frame opens the new-category
// popup.
TEST_P(CategoryPickerOnDevice, TheAddButtonsFrameFollowsItsTitleWhenTheGridScrollsItself)
{
    // Twelve groups of eight, so that the later ones and "Others", where a new category lands,
    // lie far down; two recent ones at the top.
    for (int i = 0; i < 96; ++i)
        addCategory("ExpenseCategory", "Item" + std::to_string(100 + i), "Group" + std::to_string(10 + i / 8), 1);
    ASSERT_TRUE(context->save().isOk());
    for (const char* name : { "Item100", "Item101" })
        ASSERT_TRUE(FrequentExpenseCategoryControl().updateCount(name).isOk());

    std::shared_ptr<SelectAllCategoriesView> picker;
    double rightEdge = 0;
    auto buttonText = [&] {
        const auto frame = picker->addButton().frame();
        return "'" + picker->addButton().text() + "' " + std::to_string(int(frame.size.width)) + " wide, right edge at "
            + std::to_string(int(frame.maxX()));
    };
    auto expected = [&](const char* title, double width) {
        return "'" + std::string(title) + "' " + std::to_string(int(width)) + " wide, right edge at "
            + std::to_string(int(rightEdge));
    };
    // A tap at the middle of the button as it stands opens the new-category popup.
    auto tapOpensThePopup = [&] {
        const auto& button = picker->addButton();
        const auto frame = button.convertRect(button.bounds(), nullptr);
        host->driver.tapAt({ frame.midX(), frame.midY() });
        host->driver.advance(1);
        return std::dynamic_pointer_cast<NewCategoryView>(host->window->subviews().back());
    };

    // 1. Opened on a category far down, the grid scrolls itself to it (the picker's second showing
    //    in the add flow, after a first choice).
    picker = open("Item190");
    host->driver.advance(1);
    ASSERT_GT(picker->collectionView().contentOffset().y, 0) << "the grid scrolled to the choice";
    rightEdge = picker->addButton().frame().maxX();
    EXPECT_EQ(buttonText(), expected("", CategoryAddButton::kNarrowWidth));
    auto popup = tapOpensThePopup();
    ASSERT_TRUE(popup) << "the folded button did not open the new-category popup";
    popup->closeInAnimation();
    host->driver.advance(1);
    picker->removeFromSuperview();

    // 2. Opened at the top, then a new category is saved and the grid scrolls itself to it.
    picker = open("");
    ASSERT_EQ(picker->collectionView().contentOffset().y, 0);
    EXPECT_EQ(buttonText(), expected("New Category", CategoryAddButton::kWideWidth));
    popup = tapOpensThePopup();
    ASSERT_TRUE(popup) << "the button did not open the new-category popup";
    ASSERT_TRUE(host->driver.typeText("Zebra").isOk());
    tapId("PopupDone");
    EXPECT_TRUE(pumpUntil([&] { return !picker->isLoading(); }));
    host->driver.advance(1);
    ASSERT_EQ(entrytest::joined(chooser->heard), "Zebra #1"); // the first icon
    ASSERT_GT(picker->collectionView().contentOffset().y, 0) << "the grid scrolled to the new category";
    EXPECT_EQ(buttonText(), expected("", CategoryAddButton::kNarrowWidth));
    popup = tapOpensThePopup();
    ASSERT_TRUE(popup) << "the folded button did not open the new-category popup";
    popup->closeInAnimation();
    host->driver.advance(1);

    // 3. Back at the top the button unfolds in place.
    picker->collectionView().setContentOffset({ 0, 0 });
    host->driver.advance(1);
    EXPECT_EQ(buttonText(), expected("New Category", CategoryAddButton::kWideWidth));
}

INSTANTIATE_TEST_SUITE_P(Devices, CategoryPickerOnDevice, ::testing::Values("iPhone 6", "iPad"));

} // namespace

// Enter in the search did not pick when the one category found also showed under "Recent": the
// grid held two cells. One category found is picked by Enter, wherever it shows; two are not.
TEST_F(CategoryPicker, EnterPicksTheOneCategoryFoundAlsoWhenItShowsUnderRecent)
{
    seedCategories();
    struct Case {
        const char* text;
        const char* heard; // what the delegate heard
    };
    const Case cases[] = {
        { "Fue", "Fuel #" }, // under Recent and in Car
        { "Noir", "Café Noir #3" }, // in Others only
        { "F", "" }, // several
    };
    for (const auto& c : cases) {
        chooser->heard.clear();
        auto picker = open("");
        search(*picker, c.text);
        host->driver.pressKey(ui::Key::Return);
        auto heard = entrytest::joined(chooser->heard);
        EXPECT_EQ(heard.substr(0, std::string(c.heard).size()), c.heard) << c.text;
        EXPECT_EQ(heard.empty(), std::string(c.heard).empty()) << c.text;
        picker->removeFromSuperview();
    }
}

namespace {

// Another program's connection to the store deletes the expense category `name` (its use counter,
// kept apart by name, stays), and the app's 2-second pass folds the change in.
void deleteCategoryElsewhere(data::Context& context, const std::string& name)
{
    base::Status error;
    auto otherStore = data::Store::open(context.store()->path(), context.store()->model(), error);
    ASSERT_TRUE(otherStore) << error.message();
    auto other = data::Context::make(otherStore);
    data::FetchRequest request { "ExpenseCategory" };
    request.setPredicate(data::Predicate::format("name == %@", { name }));
    auto found = other->executeFetchEx(request, error);
    ASSERT_EQ(found.size(), 1u) << error.message();
    other->deleteObject(found.front());
    ASSERT_TRUE(other->save().isOk());
    ASSERT_TRUE(context.noticeChangesElsewhere());
}

} // namespace

// A category another program deleted stayed in the open chooser's Recent, and a chooser opened on
// it (the refusal's "Choose Category") rang it as the current choice, so that choosing again led
// back to the same refusal. The open chooser drops it from the grid and Recent once the store has
// folded the delete in, and one opened on it afterwards offers and marks it nowhere.
TEST_F(CategoryPicker, ACategoryDeletedElsewhereLeavesTheChooserAndIsNoChoice)
{
    seedCategories();
    FrequentExpenseCategoryControl counters;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(counters.updateCount("Coffee").isOk());
    auto picker = open("Coffee");
    EXPECT_EQ(shown(*picker),
        "Recent [Coffee*, Food, Fuel, Gifts] Car [Fuel, Parking] Daily [Coffee*, Food, Seafood] Others [Café Noir, "
        "Gifts]");

    deleteCategoryElsewhere(*context, "Coffee");
    const std::string without = "Recent [Food, Fuel, Gifts] Car [Fuel, Parking] Daily [Food, Seafood] Others [Café "
                                "Noir, Gifts]";
    EXPECT_TRUE(pumpUntil([&] { return !picker->isLoading() && shown(*picker) == without; })) << shown(*picker);

    auto again = open("Coffee");
    EXPECT_EQ(shown(*again), without);
    EXPECT_FALSE(again->indexPathForChosenItem(again->collectionView())) << "a choice that is gone is rung";
}

// Each read for a change in the store scrolled the grid back to the choice, away from where the
// user had scrolled it. The grid stays where it is; only the choice's own reads scroll to it.
TEST_F(CategoryPicker, AChangeElsewhereLeavesTheGridWhereTheUserHasIt)
{
    for (int i = 0; i < 96; ++i)
        addCategory("ExpenseCategory", "Item" + std::to_string(100 + i), "Group" + std::to_string(10 + i / 8), 1);
    ASSERT_TRUE(context->save().isOk());
    auto picker = open("Item190");
    host->driver.advance(1);
    const double atChoice = picker->collectionView().contentOffset().y;
    ASSERT_GT(atChoice, 0) << "the grid scrolled to the choice";
    const ui::Point place { 0, std::floor(atChoice / 2) };
    picker->collectionView().setContentOffset(place);
    host->driver.advance(1);

    deleteCategoryElsewhere(*context, "Item100");
    EXPECT_TRUE(pumpUntil([&] { return !picker->isLoading() && shown(*picker).find("Item100") == std::string::npos; }))
        << shown(*picker);
    host->driver.advance(1);
    EXPECT_EQ(picker->collectionView().contentOffset().y, place.y);
}
