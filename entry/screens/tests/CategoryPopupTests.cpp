#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/Keyboard.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TextField.h"

#include "CategoryTestSupport.h"
#include "entry/screens/category/EditCategoryView.h"
#include "entry/screens/category/FrequentExpenseCategoryView.h"
#include "entry/screens/category/FrequentIncomeCategoryView.h"
#include "entry/screens/category/NewCategoryView.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/tests/TextContrastCheck.h"
#include "store/ExpenseCategoryControl.h"
#include "store/FrequentIncomeCategoryControl.h"
#include "store/IncomeCategoryControl.h"

namespace {

using categorytest::CategoryScreenTest;

struct Listener : NewCategoryViewDelegate, FrequentExpenseCategoryViewDelegate, FrequentIncomeCategoryViewDelegate {
    void didEnterCategory(const std::string& name, std::int64_t iconIdx) override
    {
        heard.push_back("new " + name + " #" + std::to_string(iconIdx));
    }
    void didSelectCategory(const std::string& category, std::int64_t iconIdx) override
    {
        heard.push_back(category + " #" + std::to_string(iconIdx));
    }
    void didAllCategoryButtonTapped() override { heard.push_back("all"); }
    std::vector<std::string> heard;
};

class CategoryPopups : public CategoryScreenTest {
protected:
    std::shared_ptr<NewCategoryView> openNew(bool isExpense)
    {
        auto popup = NewCategoryView::create(host->bounds(), isExpense);
        popup->setDelegate_(listener);
        host->show(popup);
        return popup;
    }

    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(CategoryPopups, NewCategoryChecksTheNameAndStoresItInOthers)
{
    seedCategories();
    struct Case {
        const char* typed;
        bool expense;
        const char* alert; // nothing: no alert
        const char* stored; // the name stored, nothing when none
        bool staysOpen;
    };
    const Case cases[] = {
        { "   ", true, nullptr, nullptr, false },
        { "Fuel", true, "Category Already exists!.", nullptr, true },
        { "fuel", true, nullptr, "fuel", false }, // letter case counts
        { "Fuel", false, nullptr, "Fuel", false }, // the other kind has no "Fuel"
        { "Dog-food", true, "Please do not enter Special character(s).", nullptr, true },
        { "Mum's", true, "Please do not enter Special character(s).", nullptr, true },
        { "  Pet food\t", true, nullptr, "Pet food", false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.typed);
        listener->heard.clear();
        auto popup = openNew(test.expense);
        EXPECT_FALSE(popup->isSaveEnabled());
        ASSERT_TRUE(host->driver.typeText(test.typed).isOk());
        EXPECT_TRUE(popup->isSaveEnabled());
        host->driver.pressKey(ui::Key::Return);
        host->driver.advance(1);
        if (test.alert) {
            EXPECT_TRUE(host->driver.find(test.alert));
            ASSERT_TRUE(host->driver.tap("Ok").isOk());
            host->driver.advance(1);
        }
        EXPECT_EQ(entrytest::PopupHost::isShown(popup), test.staysOpen);
        if (test.stored) {
            auto row
                = test.expense ? ExpenseCategoryControl().get(test.stored) : IncomeCategoryControl().get(test.stored);
            ASSERT_TRUE(row);
            EXPECT_EQ(row->text("category"), "Others");
            EXPECT_EQ(row->integer("iconIdx"), 1); // the first icon when none was chosen
            EXPECT_EQ(entrytest::joined(listener->heard), "new " + std::string(test.stored) + " #1");
        } else {
            EXPECT_TRUE(listener->heard.empty());
        }
        popup->removeFromSuperview();
    }
    EXPECT_EQ(countOf("ExpenseCategory"), 9u);
    EXPECT_EQ(countOf("IncomeCategory"), 2u);
}

// A failed save of a new category was only logged and the popup stayed without a word.
TEST_F(CategoryPopups, NewCategoryTellsOfAFailedSaveAndStoresNothing)
{
    seedCategories();
    auto popup = openNew(true);
    ASSERT_TRUE(host->driver.typeText("Snacks").isOk());
    poisonNextSave();
    host->driver.pressKey(ui::Key::Return);
    host->driver.advance(1);
    EXPECT_TRUE(host->driver.find("The category could not be saved. Please try again."));
    EXPECT_FALSE(host->driver.find("cannot save: Poison.mustBeSet is required but not set"))
        << "the log's text is shown";
    ASSERT_TRUE(host->driver.tap("Ok").isOk());
    host->driver.advance(1);
    EXPECT_TRUE(entrytest::PopupHost::isShown(popup));
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_FALSE(ExpenseCategoryControl().get("Snacks"));
    EXPECT_FALSE(context->hasChanges());
    // The next try, with the store healthy, stores it.
    ASSERT_TRUE(host->driver.tapId("PopupDone").isOk());
    host->driver.advance(1);
    EXPECT_TRUE(ExpenseCategoryControl().get("Snacks"));
}

TEST_F(CategoryPopups, NewCategoryShowsSaveWhileTypingAndCloseAfterADeletion)
{
    auto popup = openNew(true);
    ASSERT_TRUE(host->driver.typeText("Te").isOk());
    EXPECT_TRUE(popup->isSaveEnabled());
    host->driver.pressKey(ui::Key::Backspace);
    EXPECT_FALSE(popup->isSaveEnabled()); // even with text left
    // Choosing an icon moves the mark; Close, the typed name discarded, stores nothing.
    tapItem(popup->collectionView(), 0, 80);
    EXPECT_EQ(popup->iconIdx(), 81);
    tapId("PopupClose");
    host->driver.advance(1);
    ASSERT_TRUE(host->driver.tap("Discard").isOk());
    host->driver.advance(1);
    EXPECT_FALSE(entrytest::PopupHost::isShown(popup));
    EXPECT_EQ(countOf("ExpenseCategory"), 0u);
    EXPECT_TRUE(listener->heard.empty());
}

// Used to go wrong: a typed category name was thrown away by the popup's close without a word. A
// name that differs from the one the popup opened with is asked about first, in the new and the
// edit popup alike, by the title bar's close and by the bottom Close (shown once a deletion left
// the name unsaveable); Keep Editing keeps it, Discard closes and stores nothing.
TEST_F(CategoryPopups, ClosingWithATypedNameAsksFirst)
{
    seedCategories();
    SubCategoryData food;
    food.name_ = "Food";
    food.iconIdx_ = 8;
    struct Case {
        const char* name;
        std::function<std::shared_ptr<CategoryFormView>()> open;
        const char* typed;
        const char* kept; // the field after Keep Editing
    };
    const Case cases[] = {
        { "a new category", [&] { return openNew(true); }, "Snacks", "Snacks" },
        { "an edited category",
            [&] {
                auto popup = EditCategoryView::create(host->bounds(), food, true);
                host->show(popup);
                return std::static_pointer_cast<CategoryFormView>(popup);
            },
            " & Drinks", "Food & Drinks" },
    };
    struct Close {
        const char* name;
        const char* id;
        bool afterADeletion; // Backspace first: the bottom bar shows Close in place of Save
    };
    const Close closes[] = {
        { "the title bar's close", "PopupTitleClose", false },
        { "the bottom Close", "PopupClose", true },
    };
    for (const auto& c : cases) {
        for (const auto& close : closes) {
            const std::string how = std::string(c.name) + ", " + close.name;
            auto popup = c.open();
            // Nothing typed: the close asks nothing.
            tapId("PopupTitleClose");
            host->driver.advance(1);
            EXPECT_FALSE(entrytest::PopupHost::isShown(popup)) << how;

            popup = c.open();
            popup->catTextField().becomeFirstResponder();
            ASSERT_TRUE(host->driver.typeText(c.typed).isOk()) << how;
            std::string kept = c.kept;
            if (close.afterADeletion) {
                host->driver.pressKey(ui::Key::Backspace);
                kept.pop_back();
            }
            auto closeIt = [&] {
                auto control = host->driver.findId(close.id);
                ASSERT_TRUE(control && control->isShownOnScreen()) << how << ": no close to click";
                tapId(close.id);
                host->driver.advance(1);
            };
            closeIt();
            ASSERT_TRUE(host->driver.find("Discard what you typed?")) << how << ": nothing was asked";
            ASSERT_TRUE(host->driver.tap("Keep Editing").isOk()) << how;
            host->driver.advance(1);
            EXPECT_TRUE(entrytest::PopupHost::isShown(popup)) << how;
            EXPECT_EQ(popup->catTextField().text(), kept) << how;
            closeIt();
            ASSERT_TRUE(host->driver.tap("Discard").isOk()) << how;
            host->driver.advance(1);
            EXPECT_FALSE(entrytest::PopupHost::isShown(popup)) << how;
        }
    }
    EXPECT_FALSE(ExpenseCategoryControl().get("Snacks"));
    EXPECT_FALSE(ExpenseCategoryControl().get("Food & Drinks"));
    EXPECT_TRUE(ExpenseCategoryControl().get("Food"));
    EXPECT_TRUE(listener->heard.empty());
}

// Used to go wrong: while a category's name was typed in a dark theme, a white bar with a
// light-grey "Done" lay over the popup's own Close and Save, and could hardly be read. The keyboard's
// bar takes the theme's shade with a Done that reads on it, and the popup keeps its bottom bar (and
// its panel) above the keyboard, on the phone and the tablet, in light and dark themes.
TEST_F(CategoryPopups, WhileANameIsTypedTheKeyboardsBarReadsAndCoversNothingOfThePopup)
{
    seedCategories();
    SubCategoryData food;
    food.name_ = "Food";
    food.iconIdx_ = 8;
    host.reset();
    for (const char* device : { "iPhone 6", "iPad" }) {
        for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
            const std::string name = std::string(device) + ", " + theme;
            AppThemeConfig::instance().setTheme(theme);
            CustomThemes::setCustomThemes();
            entrytest::PopupHost shown(device);
            auto popup = EditCategoryView::create(shown.bounds(), food, true);
            shown.show(popup);
            ASSERT_TRUE(popup->catTextField().becomeFirstResponder()) << name;
            ASSERT_TRUE(shown.driver.typeText(" & Drinks").isOk()) << name;
            shown.driver.advance(1);

            ASSERT_TRUE(ui::Keyboard::isVisible()) << name;
            const auto keyboard = ui::Keyboard::frame();
            ASSERT_GT(keyboard.size.height, 0) << name << ": the Done bar shows nothing";
            auto save = shown.driver.findId("PopupDone");
            ASSERT_TRUE(save && save->isShownOnScreen()) << name;
            const auto saveFrame = save->convertRect(save->bounds(), nullptr);
            EXPECT_LE(saveFrame.maxY(), keyboard.minY()) << name << ": the keyboard's bar lies over Save";
            auto icons = shown.driver.findId("EditCategoryView.icons");
            ASSERT_TRUE(icons) << name;
            EXPECT_LE(icons->convertRect(icons->bounds(), nullptr).maxY(), saveFrame.minY())
                << name << ": the panel runs under the bottom bar";
            ASSERT_TRUE(ui::Keyboard::window()) << name;
            EXPECT_EQ(interfacetest::TextContrastCheck(*ui::Keyboard::window()).faults(), "") << name;
            const std::string file = std::string("category-edit-typing-")
                + (device == std::string("iPad") ? "tablet" : "phone") + "-"
                + (AppThemeConfig::instance().isDarkThemeSelected() ? "dark" : "light") + ".png";
            EXPECT_TRUE(shown.driver.snapshot(file).isOk()) << name;
            popup->catTextField().resignFirstResponder();
            shown.driver.advance(1);
        }
    }
}

TEST_F(CategoryPopups, FrequentPopupOffersTheEightMostUsedAndReportsAPickWhenTheRingArrives)
{
    FrequentExpenseCategoryControl counters;
    for (int i = 0; i < 12; ++i) {
        auto name = "Cat" + std::to_string(10 + i);
        addCategory("ExpenseCategory", name, "Others", i + 1);
        ASSERT_TRUE(context->save().isOk());
        for (int use = 0; use < 20 - i; ++use)
            ASSERT_TRUE(counters.updateCount(name).isOk());
    }
    auto popup = FrequentExpenseCategoryView::create(host->bounds(), "Cat12");
    popup->setFrequentDelegate_(listener);
    host->show(popup);
    ASSERT_TRUE(pumpUntil([&] { return !popup->isLoading(); }));
    EXPECT_EQ(entrytest::joined(popup->slotNames()), "Cat10;Cat11;Cat12;Cat13;Cat14;Cat15;Cat16;Cat17");
    EXPECT_TRUE(popup->isSaveEnabled()); // Done from the start
    // The current category is framed but not shown until a tap.
    EXPECT_FALSE(popup->isRingShown());
    auto slot = popup->slotFrameInContent(2);
    EXPECT_DOUBLE_EQ(popup->ringFrame().origin.x, slot.origin.x + (slot.size.width - 80) / 2);

    tapId("FrequentSlot.4");
    EXPECT_TRUE(popup->isRingShown());
    host->driver.advance(0.5);
    EXPECT_EQ(entrytest::joined(listener->heard), "Cat13 #4");
    EXPECT_EQ(popup->selectedCategory(), "Cat13");
    auto fourth = popup->slotFrameInContent(3);
    EXPECT_DOUBLE_EQ(popup->ringFrame().origin.x, fourth.origin.x + (fourth.size.width - 80) / 2);
    EXPECT_TRUE(entrytest::PopupHost::isShown(popup)); // a pick leaves it open

    // The second page, then "All Categories": told, and closed.
    popup->changePage(1);
    host->driver.advance(0.5);
    EXPECT_EQ(popup->pageControl().currentPage(), 1);
    tapId("FrequentSlot.8");
    host->driver.advance(0.5);
    tapId("FrequentCategoryView.all");
    host->driver.advance(1);
    EXPECT_EQ(entrytest::joined(listener->heard), "Cat13 #4;Cat17 #8;all");
    EXPECT_FALSE(entrytest::PopupHost::isShown(popup));
}

TEST_F(CategoryPopups, FrequentIncomePopupIgnoresEmptySlotsAndTakesANewCategory)
{
    addCategory("IncomeCategory", "Salary", "Work", 6);
    addCategory("IncomeCategory", "Interest", "Bank", 3);
    ASSERT_TRUE(context->save().isOk());
    FrequentIncomeCategoryControl counters;
    ASSERT_TRUE(counters.updateCount("Salary").isOk());
    ASSERT_TRUE(counters.updateCount("Salary").isOk());
    ASSERT_TRUE(counters.updateCount("Interest").isOk());

    auto popup = FrequentIncomeCategoryView::create(host->bounds(), "Salary");
    popup->setFrequentDelegate_(listener);
    host->show(popup);
    ASSERT_TRUE(pumpUntil([&] { return !popup->isLoading(); }));
    EXPECT_EQ(entrytest::joined(popup->slotNames()), "Salary;Interest;;;;;;");
    popup->iconButtonTapped(3);
    popup->iconButtonTapped(0);
    popup->iconButtonTapped(9);
    host->driver.advance(0.5);
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_FALSE(popup->isRingShown());

    // A new category over the popup: stored as income, selected, the slots read again; nobody told.
    tapId("FrequentCategoryView.add");
    ASSERT_TRUE(host->driver.typeText("Bonus").isOk());
    host->driver.pressKey(ui::Key::Return);
    host->driver.advance(1);
    ASSERT_TRUE(pumpUntil([&] { return !popup->isLoading(); }));
    EXPECT_TRUE(IncomeCategoryControl().get("Bonus"));
    EXPECT_EQ(popup->selectedCategory(), "Bonus");
    EXPECT_EQ(entrytest::joined(popup->slotNames()), "Salary;Interest;;;;;;"); // Bonus has no use yet
    EXPECT_TRUE(listener->heard.empty());

    tapId("PopupDone");
    host->driver.advance(1);
    EXPECT_FALSE(entrytest::PopupHost::isShown(popup));
    EXPECT_TRUE(listener->heard.empty());
}

} // namespace
