#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/data/tests/CheckedInsert.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "PopupTestSupport.h"
#include "interface/tests/PumpUntil.h"
#include "store/FrequentExpenseCategoryControl.h"
#include "store/detail/Fetch.h"
#include "store/tests/StoreTestSupport.h"

namespace categorytest {

// A store with categories of both kinds, and a window to lay the category popups over.
class CategoryScreenTest : public storetest::StoreTest {
protected:
    void SetUp() override
    {
        storetest::StoreTest::SetUp();
        host = std::make_unique<entrytest::PopupHost>(device());
    }

    void TearDown() override
    {
        host.reset();
        storetest::StoreTest::TearDown();
    }

    virtual std::string_view device() const { return {}; }

    std::shared_ptr<data::Object> addCategory(
        const char* entity, const std::string& name, const std::string& group, std::int64_t icon)
    {
        auto row = data::testing::insertChecked(*context, entity);
        if (!row)
            return nullptr;
        row->setValue("name", name);
        row->setValue("category", group);
        row->setValue("iconIdx", icon);
        row->setValue("recordUUID", name + "-uuid");
        row->setValue("unixTimeStamp", "1700000000");
        row->setValue("modifiedTime", "1700000000");
        return row;
    }

    // Expense groups "Car" [Fuel, Parking], "Daily" [Coffee, Food, Seafood], "Others" [Café Noir,
    // Gifts]; income "Work" [Salary]. Counters: Food 3, Fuel 2, Gifts 1.
    void seedCategories()
    {
        addCategory("ExpenseCategory", "Fuel", "Car", 4);
        addCategory("ExpenseCategory", "Parking", "Car", 22);
        addCategory("ExpenseCategory", "Coffee", "Daily", 3);
        addCategory("ExpenseCategory", "Food", "Daily", 8);
        addCategory("ExpenseCategory", "Seafood", "Daily", 58);
        addCategory("ExpenseCategory", "Café Noir", "Others", 3);
        addCategory("ExpenseCategory", "Gifts", "Others", 15);
        addCategory("IncomeCategory", "Salary", "Work", 6);
        ASSERT_TRUE(context->save().isOk());
        FrequentExpenseCategoryControl counters;
        for (const char* name : { "Food", "Food", "Food", "Fuel", "Fuel", "Gifts" })
            ASSERT_TRUE(counters.updateCount(name).isOk());
    }

    // A navigation stack over an empty screen as the window's root, for screens to be pushed on.
    std::shared_ptr<ui::NavigationController> showNavigation()
    {
        auto navigation = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
        ui::setRootViewController(*host->window, navigation);
        return navigation;
    }

    // The category of every stored expense, sorted: "Food;Fuel;".
    std::string expenseCategories()
    {
        std::string text;
        for (const auto& row : store::detail::fetchObjects(context, "Expense", std::nullopt, { { "category", true } }))
            text += row->text("category") + ";";
        return text;
    }

    // Pumps until `done` holds (background reads land on the main queue); false after 10 s.
    bool pumpUntil(const std::function<bool()>& done) { return interfacetest::pumpUntil(host->driver, done); }

    void tapId(const char* id)
    {
        auto status = host->driver.tapId(id);
        ASSERT_TRUE(status.isOk()) << status.message();
    }

    // Scrolls the item into view and taps its cell.
    void tapItem(ui::CollectionView& grid, int section, int item)
    {
        ui::IndexPath path = ui::IndexPath::forItem(item, section);
        grid.scrollToItemAtIndexPath(path, ui::CollectionViewScrollPosition::CenteredVertically, false);
        host->driver.pumpUntilIdle();
        auto cell = grid.cellForItemAtIndexPath(path);
        ASSERT_TRUE(cell) << section << "/" << item;
        auto status = host->driver.tapView(cell);
        ASSERT_TRUE(status.isOk()) << status.message();
    }

    // "Recent [Food, Fuel] Car [Fuel, Parking] ..." as the grid's sections show them.
    static std::string gridText(ui::CollectionView& grid, const std::function<std::string(int, int)>& name,
        const std::function<std::string(int)>& header)
    {
        std::string text;
        for (int section = 0; section < grid.numberOfSections(); ++section) {
            text += (section ? " " : "") + header(section) + " [";
            for (int item = 0; item < grid.numberOfItemsInSection(section); ++item)
                text += (item ? ", " : "") + name(section, item);
            text += "]";
        }
        return text;
    }

    std::unique_ptr<entrytest::PopupHost> host;
};

} // namespace categorytest
