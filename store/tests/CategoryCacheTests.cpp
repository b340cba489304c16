#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "StoreTestSupport.h"
#include "store/CategoryCache.h"
#include "store/ExpenseCategoryControl.h"
#include "store/IncomeCategoryControl.h"
#include "store/detail/Fetch.h"

namespace {

using storetest::StoreTest;

class CategoryCacheTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        category("ExpenseCategory", "Food", "Daily", 4);
        category("ExpenseCategory", "Food", "Daily", 40); // the same name again, newer: the first one counts
        category("ExpenseCategory", "Snacks", "Daily", 7);
        category("IncomeCategory", "Food", "Odd", 2); // the other side has its own
        ASSERT_TRUE(context->save().isOk());
    }

    void category(const char* entity, const char* name, const char* group, std::int64_t iconIdx)
    {
        auto row = context->insertNewObject(entity);
        row->setValue("name", std::string(name));
        row->setValue("category", std::string(group));
        row->setValue("iconIdx", iconIdx);
    }

    // "Food Daily #4, Meals -, Snacks Daily #7 | Food Odd #2" for the names asked, as the cache
    // answers them.
    static std::string lookups()
    {
        std::string text;
        auto& cache = CategoryCache::shared();
        for (const char* name : { "Food", "Meals", "Snacks" }) {
            auto found = cache.find(TransactionSide::Expense, name);
            text += std::string(text.empty() ? "" : ", ") + name
                + (found ? " " + found->group + " #" + std::to_string(found->iconIdx) : " -");
        }
        auto income = cache.find(TransactionSide::Income, "Food");
        return text + " | Food" + (income ? " " + income->group + " #" + std::to_string(income->iconIdx) : " -");
    }
};

// Rows shown used to read their category from the store one at a time. The categories are read once
// and again after each change of the store, whoever made it: each step's change shows in the next
// lookups, and looking up again before the next change reads nothing.
TEST_F(CategoryCacheTest, FollowsEveryChangeOfTheStoreAndReadsOnlyAfterOne)
{
    EXPECT_EQ(lookups(), "Food Daily #4, Meals -, Snacks Daily #7 | Food Odd #2");
    const auto path = context->store()->path();
    struct Step {
        const char* name;
        std::function<void()> change;
        const char* shown;
    };
    const Step steps[] = {
        { "renamed with another icon by the app",
            [] {
                EXPECT_EQ(ExpenseCategoryControl().renameCategory("Food", "Meals", 12, RenameTransactions::Yes),
                    RenameOutcome::Renamed);
            },
            // The older Food is now Meals; the newer one answers for its name.
            "Food Daily #40, Meals Daily #12, Snacks Daily #7 | Food Odd #2" },
        { "given another icon alone",
            [] {
                EXPECT_EQ(ExpenseCategoryControl().renameCategory("Meals", "Meals", 20, RenameTransactions::No),
                    RenameOutcome::Renamed);
            },
            "Food Daily #40, Meals Daily #20, Snacks Daily #7 | Food Odd #2" },
        { "deleted", [] { EXPECT_TRUE(ExpenseCategoryControl().deleteCategory("Snacks").isOk()); },
            "Food Daily #40, Meals Daily #20, Snacks - | Food Odd #2" },
        { "restored from a backup's list",
            [] {
                ExpenseCategoryData group { "Treats", { { "Snacks", "", 9, "", "", 0 } } };
                EXPECT_TRUE(ExpenseCategoryControl().updateCategoryWithArray({ group }).isOk());
            },
            "Food Daily #40, Meals Daily #20, Snacks Treats #9 | Food Odd #2" },
        { "changed by another program",
            [&] {
                base::Status error;
                auto store = data::Store::open(path, storetest::modelWithPoison(), error);
                ASSERT_TRUE(store) << error.message();
                auto other = data::Context::make(store);
                auto income = store::detail::fetchFirst(
                    other, "IncomeCategory", data::Predicate::format("name == %@", { std::string("Food") }));
                ASSERT_TRUE(income);
                income->setValue("name", "Fees");
                auto meals = store::detail::fetchFirst(
                    other, "ExpenseCategory", data::Predicate::format("name == %@", { std::string("Meals") }));
                ASSERT_TRUE(meals);
                meals->setValue("iconIdx", std::int64_t(25));
                ASSERT_TRUE(other->save().isOk());
                EXPECT_TRUE(context->noticeChangesElsewhere());
            },
            "Food Daily #40, Meals Daily #25, Snacks Treats #9 | Food -" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const auto before = context->readCounts();
        EXPECT_EQ(lookups(), step.shown);
        const auto read = context->readCounts().fetches - before.fetches;
        EXPECT_LE(read, 2u) << "each side's table read once after the change";
        for (int again = 0; again < 50; ++again)
            (void)lookups();
        EXPECT_EQ(context->readCounts().fetches - before.fetches, read) << "no read while nothing changed";
    }
}

// A table read while changes were pending is not kept: a change rolled back afterwards is not
// shown. A list built from the context sees its unsaved changes, as the list's own reads do, even
// while a table read before them is kept.
TEST_F(CategoryCacheTest, UnsavedChangesAreNeverKept)
{
    auto& cache = CategoryCache::shared();
    auto snacks = store::detail::fetchFirst(
        context, "ExpenseCategory", data::Predicate::format("name == %@", { std::string("Snacks") }));
    ASSERT_TRUE(snacks);
    auto listed = [&] {
        std::string text;
        if (auto table = cache.table(TransactionSide::Expense, context)) {
            for (const auto& [name, category] : table->byName())
                text += name + " #" + std::to_string(category.iconIdx) + "; ";
        }
        return text;
    };

    snacks->setValue("iconIdx", std::int64_t(30));
    EXPECT_EQ(cache.find(TransactionSide::Expense, "Snacks")->iconIdx, 30) << "read with the change pending";
    context->rollback();
    EXPECT_EQ(cache.find(TransactionSide::Expense, "Snacks")->iconIdx, 7) << "after the rollback";

    EXPECT_EQ(listed(), "Food #4; Snacks #7; ") << "kept";
    snacks->setValue("iconIdx", std::int64_t(31));
    EXPECT_EQ(listed(), "Food #4; Snacks #31; ") << "a list with the change pending";
    context->rollback();
    EXPECT_EQ(listed(), "Food #4; Snacks #7; ") << "a list after the rollback";
}

// A list loads on a background queue while the main thread configures rows and saves change the
// categories: lookups on several threads beside the saves each see a whole table, and once the
// saves are done, the last change.
TEST_F(CategoryCacheTest, LookupsOnSeveralThreadsBesideSaves)
{
    std::atomic<bool> saving { true };
    std::atomic<int> faults { 0 };
    std::vector<std::thread> readers;
    for (int reader = 0; reader < 3; ++reader) {
        readers.emplace_back([&] {
            while (saving) {
                auto snacks = CategoryCache::shared().find(TransactionSide::Expense, "Snacks");
                if (!snacks || snacks->group != "Daily" || snacks->iconIdx < 7)
                    ++faults;
            }
        });
    }
    for (std::int64_t icon = 50; icon < 70; ++icon) {
        EXPECT_EQ(ExpenseCategoryControl().renameCategory("Snacks", "Snacks", icon, RenameTransactions::No),
            RenameOutcome::Renamed);
    }
    saving = false;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(CategoryCache::shared().find(TransactionSide::Expense, "Snacks")->iconIdx, 69);
}

} // namespace
