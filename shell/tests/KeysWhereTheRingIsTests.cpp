// Keys act where the ring is, over the running app: what an arrow moves is the focused view and
// shows the ring, Enter acts on it, and keys typed while the app is still moving are kept.
#include <string>

#include <gtest/gtest.h>

#include "platform/data/FetchRequest.h"
#include "platform/ui/Animator.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include "entry/screens/category/SelectAllCategoriesView.h"
#include "entry/screens/forms/IncExpTransactionViewController.h"
#include "shell/tests/ShellLaunchFixture.h"
#include "store/StoreContext.h"

namespace keyswheretheringis {

constexpr const char* kDevices[] = { "iPhone 6", "iPad" };

class KeysWhereTheRingIsTest : public ShellLaunchTest {
protected:
    ui::Window& window() { return *root().view()->window(); }
    ui::KeyboardFocus& focus() { return window().keyboardFocus(); }

    IncExpTransactionViewController* addScreen()
    {
        return dynamic_cast<IncExpTransactionViewController*>(root().presentedViewController());
    }
};

// Used to go wrong on the phone: Ctrl+N, 60, Enter, Down, Down drew the Category row grey with no
// ring (the arrows stepped the form's list while nothing was focused), and Enter then saved the
// expense with the default category instead of opening Category. Once the amount is in, the ring
// is on the form's list, on its first row (Amount); Down moves it to Category, and Enter opens the
// row the ring is on and saves nothing.
TEST_F(KeysWhereTheRingIsTest, EnterAfterDownOpensTheRowTheRingIsOnAndSavesNothing)
{
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        start(device);
        const std::string before = savedExpenses();
        driver->pressShortcut(U'n');
        driver->advance(1);
        auto* form = addScreen();
        ASSERT_TRUE(form);
        ASSERT_TRUE(driver->typeText("60").isOk());
        driver->advance(1);
        driver->pressKey(ui::Key::Return); // the amount popup takes 60 and closes
        driver->advance(1);
        ASSERT_EQ(&focus().scope(), form->view().get()) << "the amount popup is still up";

        auto& table = *form->visibleForm().tableView_();
        EXPECT_EQ(focus().focusedView(), &table) << "the amount's popup gave the ring to no list";
        ASSERT_TRUE(table.indexPathForKeyRow()) << "the list rings no row";
        EXPECT_EQ(table.cellForRowAtIndexPath(*table.indexPathForKeyRow())->accessibilityIdentifier(),
            "IncExpTransactionAmountRow");
        driver->pressKey(ui::Key::Down);
        EXPECT_EQ(focus().focusedView(), &table) << "the arrows moved a list that has no focus";
        EXPECT_TRUE(focus().isRingShown()) << "no ring where the arrows act";
        ASSERT_TRUE(table.indexPathForKeyRow());
        EXPECT_EQ(table.cellForRowAtIndexPath(*table.indexPathForKeyRow())->accessibilityIdentifier(),
            "ExpenseTableView.Category");
        ASSERT_TRUE(driver->snapshot(std::string("form_ring_on_category_") + device + ".png").isOk());

        driver->pressKey(ui::Key::Return);
        driver->advance(1);
        EXPECT_TRUE(dynamic_cast<SelectAllCategoriesView*>(&focus().scope())) << "Enter did not open Category";
        EXPECT_EQ(savedExpenses(), before) << "Enter saved the form";
        EXPECT_EQ(addScreen(), form) << "the form closed";
        shutDown();
    }
}

// Keys typed ahead were dropped: Ctrl+N, 3, Enter and then Ctrl+S while the amount popup still
// closed saved nothing and said nothing (2 of 73 forms typed at that pace were saved). Every key
// waits for the views it would reach; typed at 50 ms a key, or Ctrl+S 0.25 s after Enter, the form
// is saved once, with its amount.
TEST_F(KeysWhereTheRingIsTest, KeysTypedWhileTheAppMovesAreKeptInOrder)
{
    struct Pace {
        const char* name;
        double beforeSave; // seconds between Enter and Ctrl+S
    };
    const Pace paces[] = { { "50 ms a key", 0.05 }, { "Ctrl+S 0.25 s after Enter", 0.25 } };
    for (const char* device : kDevices) {
        for (const auto& pace : paces) {
            SCOPED_TRACE(std::string(device) + ", " + pace.name);
            start(device);
            const std::string before = savedExpenses();
            ui::Animator::setInstant(false);
            driver->pressShortcut(U'n');
            driver->advance(0.05);
            ASSERT_TRUE(driver->typeText("3").isOk());
            driver->advance(0.05);
            driver->pressKey(ui::Key::Return);
            driver->advance(pace.beforeSave);
            ASSERT_TRUE(ui::Animator::needsFrames(false)) << "the app stood still: nothing was typed ahead";
            driver->pressShortcut(U's');
            driver->advance(3);
            ui::Animator::setInstant(true);
            waitForBackgroundWork();
            EXPECT_EQ(savedExpenses(), before + (before.empty() ? "" : "; ") + "3") << "the keys typed ahead were lost";
            EXPECT_FALSE(root().presentedViewController()) << "the form is still open";
            shutDown();
        }
    }
}

// History matched Ctrl+F by hand, so it worked only while its screen had the keys, and on the
// tablet the app's own Ctrl+F did not reach a History already shown. Ctrl+F is the app's shortcut
// alone: from another screen or on History itself, History shows with the keys in its search.
TEST_F(KeysWhereTheRingIsTest, CtrlFPutsTheKeysInHistorysSearchFromAnyScreen)
{
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        start(device);
        for (int press = 0; press < 2; ++press) {
            driver->pressShortcut(U'f');
            driver->advance(1);
            auto* field = window().firstResponderView();
            auto search = driver->findId("history.search");
            ASSERT_TRUE(field && search) << "press " << press << ": no field has the keys";
            EXPECT_TRUE(field->isDescendantOfView(search.get())) << "press " << press << ": the keys are elsewhere";
            // The keys leave the field, as a click elsewhere would.
            field->resignFirstResponder();
        }
        shutDown();
    }
}

} // namespace keyswheretheringis
