#include <limits>
#include <unordered_set>

#include "StoreTestSupport.h"
#include "store/DuplicateCategoryRemover.h"
#include "store/ExpenseCategoryControl.h"
#include "store/ExpenseControl.h"
#include "store/FrequentExpenseCategoryControl.h"
#include "store/FrequentIncomeCategoryControl.h"
#include "store/IncomeCategoryControl.h"
#include "store/detail/Fetch.h"

namespace {

using storetest::at;
using storetest::dec;
using storetest::StoreTest;

class CategoryStore : public StoreTest {
protected:
    // A category row written directly, with the stamp given.
    std::shared_ptr<data::Object> categoryRow(
        const char* entity, const char* name, const char* group, std::int64_t iconIdx = 0, const char* stamp = "1")
    {
        auto row = context->insertNewObject(entity);
        row->setValue("name", name);
        row->setValue("category", group);
        row->setValue("iconIdx", iconIdx);
        row->setValue("unixTimeStamp", stamp);
        row->setValue("modifiedTime", stamp);
        return row;
    }

    std::string rowsOf(const char* entity)
    {
        std::string text;
        for (const auto& row :
            store::detail::fetchObjects(context, entity, std::nullopt, { { "name", true }, { "unixTimeStamp", true } }))
            text += row->text("name") + ":" + row->text("unixTimeStamp") + " ";
        return text;
    }
};

std::string describe(const std::vector<CategoryGroupData>& groups)
{
    std::string text;
    for (const auto& group : groups) {
        text += group.category_ + " [";
        for (const auto& sub : group.subCategories_)
            text += sub.name_ + (&sub == &group.subCategories_.back() ? "" : ", ");
        text += "] ";
    }
    return text;
}

std::string describe(const std::vector<TopReportRecord>& records)
{
    std::string text;
    for (const auto& record : records)
        text += record.category_ + " " + record.value_.toString() + " #" + std::to_string(record.iconIdx_) + "; ";
    return text;
}

TEST_F(CategoryStore, GroupedListAddAndUpdate)
{
    ExpenseCategoryControl control;
    EXPECT_FALSE(control.getAll());
    categoryRow("ExpenseCategory", "Lunch", "Food");
    categoryRow("ExpenseCategory", "Coffee", "Food");
    categoryRow("ExpenseCategory", "Fuel", "Bills");
    ASSERT_TRUE(context->save().isOk());
    ASSERT_TRUE(control.getAll());
    EXPECT_EQ(describe(*control.getAll()), "Bills [Fuel] Food [Coffee, Lunch] ");

    SubCategoryData record;
    record.name_ = "Pets";
    record.recordUUID_ = "given";
    record.unixTimeStamp_ = "5";
    ASSERT_TRUE(control.add(record, "Others").isOk());
    EXPECT_EQ(record.iconIdx_, 0); // the caller's record now holds 0
    auto pets = control.get("Pets");
    ASSERT_TRUE(pets);
    EXPECT_NE(pets->text("recordUUID"), "given");
    EXPECT_EQ(pets->text("unixTimeStamp"), "176847840000000");

    // An update without stamps keeps the row's; a missing flag clears the row's.
    pets->setValue("isDelete", 1);
    SubCategoryData change;
    change.name_ = "Pets";
    change.iconIdx_ = 7;
    auto updated = control.update(change, "Home");
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->recordUUID_, pets->text("recordUUID"));
    EXPECT_EQ(updated->unixTimeStamp_, "176847840000000");
    EXPECT_EQ(updated->iconIdx_, 7);
    EXPECT_FALSE(updated->isDelete_);
    EXPECT_EQ(pets->text("category"), "Home");
    change.name_ = "Nobody";
    EXPECT_FALSE(control.update(change, "Home"));
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(CategoryStore, MergeUpdatesExistingNamesAndAddsTheRest)
{
    IncomeCategoryControl control;
    categoryRow("IncomeCategory", "Salary", "Work", 3, "10");
    ASSERT_TRUE(context->save().isOk());
    IncomeCategoryData group { "Job", { { "Salary", "", 9, "", "", 1 }, { "Bonus", "", 4, "", "", 0 } } };
    ASSERT_TRUE(control.updateCategoryWithArray({ group }).isOk());
    auto salary = control.get("Salary");
    EXPECT_EQ(salary->text("category"), "Job");
    EXPECT_EQ(salary->integer("iconIdx"), 9);
    EXPECT_EQ(salary->text("unixTimeStamp"), "10");
    EXPECT_EQ(control.get("Bonus")->text("unixTimeStamp"), "176847840000000");
    EXPECT_EQ(describe(*control.getAll()), "Job [Bonus, Salary] ");
}

TEST_F(CategoryStore, TopListsGiveOneRecordPerNameOverTheChosenPeriod)
{
    auto account = makeAccount("Cash");
    categoryRow("ExpenseCategory", "Food", "Daily", 4);
    categoryRow("ExpenseCategory", "Food", "Daily", 4); // the same name twice
    categoryRow("ExpenseCategory", "Fuel", "Car", 9);
    categoryRow("ExpenseCategory", "Gifts", "Other", 2);
    ExpenseControl expenses;
    struct Row {
        const char* category;
        const char* amount;
        base::Date date;
    };
    // Now is Thursday 15 January 2026, 12:00.
    const Row rows[] = {
        { "Food", "0.1", at(2026, 1, 15, 8) },
        { "Food", "0.2", at(2026, 1, 14, 20) },
        { "Fuel", "40", at(2026, 1, 15, 11) },
        { "Fuel", "5", at(2026, 1, 15, 18) }, // later today: outside every capped period
        { "Food", "1", at(2026, 1, 16, 9) }, // tomorrow morning: outside "day"
        { "Gifts", "0", at(2026, 1, 15, 9) }, // totals 0: left out
        { "Account Transfer", "7", at(2026, 1, 15, 9) }, // no category row
        { "Fuel", "3", at(2026, 1, 2) },
    };
    for (const auto& row : rows)
        expenses.addNewExpenseWithAmount(dec(row.amount), row.category, row.date, "None", "", nullptr, account);
    ASSERT_TRUE(context->save().isOk());

    ExpenseCategoryControl control;
    auto now = base::Clock::now();
    // Today's day used to run to midnight (Fuel 45) while every longer period stopped at now.
    EXPECT_EQ(describe(control.getTopExpenseCategoryForAccount(account, now, 0)), "Fuel 40 #9; Food 0.1 #4; ");
    EXPECT_EQ(describe(control.getTopExpenseCategoryForAccount(account, at(2026, 1, 14, 10), 0)), "Food 0.2 #4; ")
        << "a past day runs to its midnight";
    EXPECT_EQ(describe(control.getTopExpenseCategoryForAccount(account, at(2026, 1, 16, 10), 0)), "")
        << "a day wholly ahead holds nothing yet";
    EXPECT_EQ(describe(control.getTopExpenseCategoryForAccount(account, now, 1)), "Fuel 40 #9; Food 0.3 #4; ");
    EXPECT_EQ(describe(control.getTopExpenseCategoryForAccount(account, now, 2)), "Fuel 43 #9; Food 0.3 #4; ");
    EXPECT_EQ(describe(control.getTopExpenseCategoryForAccount(account)), "Fuel 43 #9; Food 0.3 #4; ");
    EXPECT_EQ(describe(control.getTopExpenseCategoryForAccount(account, now, 9)), "Fuel 40 #9; Food 0.1 #4; ");
    EXPECT_TRUE(IncomeCategoryControl().getTopIncomeCategoryForAccount(account).empty());
    EXPECT_EQ(control.getDistinctExpenseCategoryFromAccount(account).size(), 4u);
}

TEST_F(CategoryStore, CountersRiseAndListMostUsedFirst)
{
    categoryRow("ExpenseCategory", "Food", "Daily", 4, "1768478300");
    categoryRow("ExpenseCategory", "Fuel", "Car", 9, "1768478400");
    ASSERT_TRUE(context->save().isOk());
    FrequentExpenseCategoryControl counters;

    // An empty table lists the starter list (newest category first, count 0) and stays empty.
    auto starter = counters.getAll();
    ASSERT_TRUE(starter);
    ASSERT_EQ(starter->size(), 2u);
    EXPECT_EQ((*starter)[0].name_, "Fuel");
    EXPECT_EQ((*starter)[0].count_, 0);
    EXPECT_EQ(countOf("FrequentExpenseCategoryRecord"), 0u);
    EXPECT_FALSE(FrequentIncomeCategoryControl().getAll());

    ASSERT_TRUE(counters.updateCount("Food").isOk());
    EXPECT_EQ(counters.get("Food")->count_, 1);
    EXPECT_EQ(counters.get("Food")->iconIdx_, 4);
    base::Clock::advance(60);
    ASSERT_TRUE(counters.updateCount("Food").isOk());
    EXPECT_EQ(counters.get("Food")->count_, 2);
    EXPECT_EQ(counters.get("Food")->lastAccessedDate_, base::Clock::now());

    // A name without a category row keeps its own name and icon 0.
    ASSERT_TRUE(counters.updateCount("Account Transfer").isOk());
    ASSERT_TRUE(counters.get("Account Transfer"));
    EXPECT_EQ(counters.get("Account Transfer")->iconIdx_, 0);

    base::Clock::advance(60);
    ASSERT_TRUE(counters.updateCount("Fuel").isOk());
    ASSERT_TRUE(counters.updateCount("Fuel").isOk());
    std::string order;
    auto all = counters.getAll();
    ASSERT_TRUE(all);
    for (const auto& record : *all)
        order += record.name_ + " " + std::to_string(record.count_) + "; ";
    EXPECT_EQ(order, "Fuel 2; Food 2; Account Transfer 1; "); // equal counts: most recent first

    // A counter at the largest number used to wrap round to the smallest, which listed the most
    // used category last: it stays at the largest.
    constexpr auto kLargest = std::numeric_limits<std::int64_t>::max();
    for (const auto& row : store::detail::fetchObjects(context, "FrequentExpenseCategoryRecord", std::nullopt, {})) {
        if (row->text("name") == "Food")
            row->setValue("count", kLargest);
    }
    ASSERT_TRUE(context->save().isOk());
    ASSERT_TRUE(counters.updateCount("Food").isOk());
    EXPECT_EQ(counters.get("Food")->count_, kLargest);
    all = counters.getAll();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->front().name_, "Food");
}

TEST_F(CategoryStore, DuplicateCategoryRowsKeepTheGreatestStampAsANumber)
{
    struct Row {
        const char* name;
        const char* stamp;
    };
    const Row rows[] = {
        { "Food", "100" }, { "Food", "300" }, { "Food", "200" }, // 300 survives
        { "Fuel", "99" }, { "Fuel", "100" }, // a number, not a text: 100 survives
        { "Gifts", "" }, { "Gifts", "5" }, // a missing stamp loses
        { "Rent", "7" }, // unique: untouched
    };
    for (const auto& row : rows) {
        categoryRow("ExpenseCategory", row.name, "G", 0, row.stamp);
        categoryRow("IncomeCategory", row.name, "G", 0, row.stamp);
    }
    ASSERT_TRUE(context->save().isOk());
    ASSERT_TRUE(DuplicateCategoryRemover().remove(context).isOk());
    ASSERT_TRUE(context->save().isOk());
    EXPECT_EQ(rowsOf("ExpenseCategory"), "Food:300 Fuel:100 Gifts:5 Rent:7 ");
    EXPECT_EQ(rowsOf("IncomeCategory"), "Food:300 Fuel:100 Gifts:5 Rent:7 ");
}

TEST_F(CategoryStore, FrequentRebuildKeepsOneCounterPerName)
{
    auto counter = [&](const char* entity, const char* name, std::int64_t count) {
        auto row = context->insertNewObject(entity);
        row->setValue("name", name);
        row->setValue("count", count);
        row->setValue("lastAccessedDate", at(2026, 1, 1));
    };
    counter("FrequentExpenseCategoryRecord", "Food", 2);
    counter("FrequentExpenseCategoryRecord", "Food", 5);
    counter("FrequentExpenseCategoryRecord", "Fuel", 1);
    categoryRow("IncomeCategory", "Salary", "Work", 3); // the income table is empty: starter list
    ASSERT_TRUE(context->save().isOk());

    ASSERT_TRUE(DuplicateCategoryRemover().removeFrequentCategoryDuplicates().isOk());
    std::string expense;
    auto all = FrequentExpenseCategoryControl().getAll();
    ASSERT_TRUE(all);
    for (const auto& record : *all)
        expense += record.name_ + " " + std::to_string(record.count_) + "; ";
    EXPECT_EQ(expense, "Food 5; Fuel 1; ");
    EXPECT_EQ(countOf("FrequentIncomeCategoryRecord"), 1u);

    // A failed rebuild leaves the tables as they were.
    counter("FrequentExpenseCategoryRecord", "Fuel", 9);
    ASSERT_TRUE(context->save().isOk());
    poisonNextSave();
    EXPECT_FALSE(DuplicateCategoryRemover().removeFreqExpenseCategoryDuplicates().isOk());
    EXPECT_EQ(countOf("FrequentExpenseCategoryRecord"), 3u);
}

TEST(FrequentCategoryRecord, EqualByNameAlone)
{
    std::unordered_set<FrequentCategory> set;
    set.insert({ "A", {}, 1, 0 });
    set.insert({ "B", {}, 1, 0 });
    set.insert({ "A", {}, 9, 3 });
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(set.find(FrequentCategory { "A", {}, 0, 0 })->count_, 1);
}

} // namespace
