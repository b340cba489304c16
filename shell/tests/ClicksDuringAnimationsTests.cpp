// A click lands on what is under the pointer even while a popup closes or a screen slides in,
// over the running app on the phone and the tablet, with animations taking their real time.
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/data/FetchRequest.h"
#include "platform/host/ViewFinder.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

#include "entry/screens/category/SelectAllCategoriesView.h"
#include "entry/screens/forms/IncExpTransactionViewController.h"
#include "shell/LeftViewController.h"
#include "shell/RightViewController.h"
#include "shell/VlxSplitViewController.h"
#include "shell/tests/ShellLaunchFixture.h"
#include "store/StoreContext.h"

namespace {

constexpr const char* kDevices[] = { "iPhone 6", "iPad" };
constexpr int kReportsMenuRow = 3; // the tablet's side menu
constexpr double kQuickClick = 0.1; // seconds after the animation starts

class ClicksDuringAnimationsTest : public ShellLaunchTest {
protected:
    // The text of the first label in `view`'s tree: the name a category cell shows.
    static std::string nameIn(ui::View& view)
    {
        if (auto* label = dynamic_cast<ui::Label*>(&view); label && !label->text().empty())
            return label->text();
        for (const auto& subview : view.subviews()) {
            if (auto name = nameIn(*subview); !name.empty())
                return name;
        }
        return "";
    }

    // The category of the expense saved last.
    std::string lastCategory()
    {
        data::FetchRequest request { "Expense" };
        base::Status error;
        auto rows = StoreContext::get()->executeFetchEx(request, error);
        return rows.empty() ? "" : rows.back()->text("category");
    }

    // Where a click on the view lands, in screen coordinates, wherever it is drawn now.
    ui::Point centreOf(std::string_view identifier)
    {
        auto view = driver->findId(identifier);
        EXPECT_TRUE(view) << identifier;
        return view ? host::ViewFinder::centerOnScreen(*view) : ui::Point {};
    }

    // Opens the Reports menu and answers the stack it shows in.
    ui::NavigationController* reportsStack(const char* device)
    {
        if (std::string(device) == "iPad") {
            root().splitViewCtrl()->leftView()->selectMenuRow(kReportsMenuRow);
            driver->advance(1);
            return dynamic_cast<ui::NavigationController*>(root().splitViewCtrl()->rightView()->currentScreen());
        }
        auto& tabs = *root().tabBarController();
        for (std::size_t index = 0; index < tabs.viewControllers().size(); ++index) {
            if (tabs.viewControllers()[index]->tabBarItem().title() == "Reports")
                tabs.setSelectedIndex(index);
        }
        driver->advance(1);
        return dynamic_cast<ui::NavigationController*>(tabs.selectedViewController());
    }
};

// A click on the form's Done just after Enter closed the amount popup did nothing while the
// popup's close ran (about half a second): the closing popup still took it. It saves the form.
TEST_F(ClicksDuringAnimationsTest, DoneClickedWhileThePopupClosesSavesTheForm)
{
    for (const char* device : kDevices) {
        start(device);
        driver->pressShortcut(U'n');
        driver->advance(1);
        auto* form = dynamic_cast<IncExpTransactionViewController*>(root().presentedViewController());
        ASSERT_TRUE(form) << device;
        const std::string before = savedExpenses();
        ASSERT_TRUE(driver->typeText("12").isOk()) << device;
        const ui::Point done = centreOf("IncExpTransactionDone");

        ui::Animator::setInstant(false);
        driver->pressKey(ui::Key::Return);
        driver->advance(kQuickClick);
        ASSERT_TRUE(ui::Animator::needsFrames(false)) << device << ": the popup's close has already ended";
        driver->tapAt(done);
        driver->advance(2);
        ui::Animator::setInstant(true);
        waitForBackgroundWork();

        EXPECT_EQ(savedExpenses(), before + (before.empty() ? "" : "; ") + "12") << device;
        EXPECT_FALSE(root().presentedViewController()) << device << ": the form is still open";
        shutDown();
    }
}

// On the tablet a click on Done 0.15 s or 0.3 s after choosing a category did nothing: the category
// popup stood still for half a second with its tick before it closed, and took the click. Its
// close runs from the choice on, so the click waits for it and saves the form with that category.
TEST_F(ClicksDuringAnimationsTest, DoneClickedJustAfterChoosingACategorySavesTheForm)
{
    for (const char* device : kDevices) {
        for (double wait : { 0.15, 0.3 }) {
            SCOPED_TRACE(std::string(device) + ", Done " + std::to_string(wait) + " s after the choice");
            start(device);
            driver->pressShortcut(U'n');
            driver->advance(1);
            auto* form = dynamic_cast<IncExpTransactionViewController*>(root().presentedViewController());
            ASSERT_TRUE(form);
            const std::string before = savedExpenses();
            ASSERT_TRUE(driver->typeText("12").isOk());
            driver->pressKey(ui::Key::Return);
            driver->advance(1);
            ASSERT_TRUE(driver->tapId("ExpenseTableView.Category").isOk());
            driver->advance(1);
            auto picker = std::dynamic_pointer_cast<SelectAllCategoriesView>(
                root().view()->window()->keyboardFocus().scope().sharedView());
            ASSERT_TRUE(picker) << "no category popup";
            // The popup reads its lists off the main thread.
            for (int wait = 0; wait < 6000 && picker->isLoading(); ++wait) {
                driver->pumpUntilIdle();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            driver->pumpUntilIdle();
            // A category of the first group other than the form's.
            auto& grid = picker->collectionView();
            const std::string formerCategory = form->visibleForm().selectedCategory();
            std::shared_ptr<ui::View> cell;
            for (int item = 0; item < grid.numberOfItemsInSection(1) && !cell; ++item) {
                auto path = ui::IndexPath::forItem(item, 1);
                grid.scrollToItemAtIndexPath(path, ui::CollectionViewScrollPosition::CenteredVertically, false);
                driver->pumpUntilIdle();
                auto candidate = grid.cellForItemAtIndexPath(path);
                if (candidate && nameIn(*candidate) != formerCategory)
                    cell = candidate;
            }
            ASSERT_TRUE(cell) << "no other category to choose";
            const ui::Point done = centreOf("IncExpTransactionDone");

            ui::Animator::setInstant(false);
            ASSERT_TRUE(driver->tapView(cell).isOk());
            const std::string chosen = picker->selectedSubCategory();
            ASSERT_NE(chosen, formerCategory) << "the tap chose the category the form had";
            driver->advance(wait);
            driver->tapAt(done);
            driver->advance(2);
            ui::Animator::setInstant(true);
            waitForBackgroundWork();

            EXPECT_EQ(savedExpenses(), before + (before.empty() ? "" : "; ") + "12");
            EXPECT_FALSE(root().presentedViewController()) << "the form is still open";
            EXPECT_EQ(lastCategory(), chosen);
            shutDown();
        }
    }
}

// Clicks while a screen slides: Back clicked while a pushed report still slides in goes back, and
// a row of the menu clicked while the menu slides back in opens its report. The sliding menu took
// no click, so the second was dropped.
TEST_F(ClicksDuringAnimationsTest, ClicksWhileAScreenSlidesLandWhereTheyPoint)
{
    for (const char* device : kDevices) {
        start(device);
        auto* stack = reportsStack(device);
        ASSERT_TRUE(stack) << device;
        ASSERT_EQ(stack->viewControllers().size(), 1u) << device;
        const ui::Point row = centreOf("reports.row.0");

        ui::Animator::setInstant(false);
        ASSERT_TRUE(driver->tapId("reports.row.0").isOk()) << device;
        ASSERT_EQ(stack->viewControllers().size(), 2u) << device;
        // The report's own bar slides in with it; the click goes where its Back comes to rest.
        const ui::Point back = centreOf("report.back");
        driver->advance(kQuickClick);
        ASSERT_TRUE(stack->topViewController()->view()->isAnimating()) << device << ": the slide has already ended";
        driver->tapAt(back);
        driver->advance(2);
        EXPECT_EQ(stack->viewControllers().size(), 1u) << device << ": Back clicked during the push";

        // The menu slides back in after Back; a click on its row opens the report again.
        ASSERT_TRUE(driver->tapId("reports.row.0").isOk()) << device;
        driver->advance(1);
        ASSERT_EQ(stack->viewControllers().size(), 2u) << device;
        ASSERT_TRUE(driver->tapId("report.back").isOk()) << device;
        ASSERT_EQ(stack->viewControllers().size(), 1u) << device;
        driver->advance(kQuickClick);
        ASSERT_TRUE(stack->topViewController()->view()->isAnimating()) << device << ": the slide has already ended";
        driver->tapAt(row);
        driver->advance(2);
        ui::Animator::setInstant(true);
        driver->advance(1);
        EXPECT_EQ(stack->viewControllers().size(), 2u) << device << ": the menu's row clicked during Back";
        shutDown();
    }
}

} // namespace
