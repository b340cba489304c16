#include <atomic>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "CategoryTestSupport.h"
#include "entry/screens/category/CategoryViewController.h"
#include "entry/screens/category/FrequentExpenseCategoryView.h"
#include "entry/screens/category/SelectAllCategoriesView.h"
#include "interface/categories/SelectExpCatViewController.h"

namespace {

using categorytest::CategoryScreenTest;

// While another thread holds the store, every category screen still opens and draws: its lists
// are read off the main thread and arrive once the store is free.
class CategoryLoading : public CategoryScreenTest {
protected:
    // Holds the store's lock on another thread until release().
    void holdTheStore()
    {
        holder = std::thread([this] {
            context->performAndWait([this] {
                held.set_value();
                released.get_future().wait();
            });
        });
        held.get_future().wait();
    }

    void release()
    {
        released.set_value();
        holder.join();
    }

    std::promise<void> held;
    std::promise<void> released;
    std::thread holder;
};

TEST_F(CategoryLoading, ScreensOpenWhileTheStoreIsBusyAndFillWhenItIsFree)
{
    seedCategories();
    auto navigation = showNavigation();
    host->driver.pumpUntilIdle();

    holdTheStore();
    auto picker = SelectAllCategoriesView::create(host->bounds(), "Food", true);
    host->window->presentOverlay(picker);
    auto frequent = FrequentExpenseCategoryView::create(host->bounds(), "Food");
    host->window->presentOverlay(frequent);
    auto screen = std::make_shared<CategoryViewController>();
    navigation->pushViewController(screen, false);
    auto list = std::make_shared<SelectExpCatViewController>();
    navigation->pushViewController(list, false);
    // The main thread goes on: the screens lay out and draw with empty lists.
    EXPECT_TRUE(host->driver.pumpUntilIdle());
    (void)host->driver.render();
    EXPECT_TRUE(picker->isLoading());
    EXPECT_TRUE(frequent->isLoading());
    EXPECT_TRUE(screen->isLoading());
    EXPECT_TRUE(list->isLoading());
    EXPECT_EQ(picker->collectionView().numberOfItemsInSection(0), 0);

    release();
    ASSERT_TRUE(pumpUntil(
        [&] { return !picker->isLoading() && !frequent->isLoading() && !screen->isLoading() && !list->isLoading(); }));
    EXPECT_EQ(picker->collectionView().numberOfItemsInSection(0), 3);
    EXPECT_EQ(picker->activeGroups().size(), 3u);
    EXPECT_EQ(frequent->slotNames().front(), "Food");
    EXPECT_EQ(screen->activeGroups().size(), 3u);
    EXPECT_EQ(list->activeNames().size(), 7u);
}

} // namespace
