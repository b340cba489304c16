#include "StoreTestSupport.h"
#include "store/ExpenseCategoryControl.h"
#include "store/ExpenseControl.h"
#include "store/FrequentExpenseCategoryControl.h"
#include "store/IncomeCategoryControl.h"
#include "store/IncomeControl.h"
#include "store/detail/Fetch.h"

namespace {

using storetest::at;
using storetest::dec;
using storetest::StoreTest;

class CategoryRename : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        account = makeAccount("Cash", 1);
        food = addCategory("ExpenseCategory", "Food", "Daily", 4);
        addCategory("ExpenseCategory", "Fuel", "Car", 9);
        addCategory("IncomeCategory", "Food", "Odd", 3); // same name, other kind
        ExpenseControl expenses;
        for (const char* category : { "Food", "Food", "Fuel" })
            expenses.addNewExpenseWithAmount(dec("5"), category, at(2026, 1, 10), "None", "", nullptr, account);
        IncomeControl().addNewIncomeWithAmount(dec("7"), "Food", at(2026, 1, 10), "None", "", nullptr, account);
        addTemplate("Food", "Expense");
        addTemplate("Food", "Income");
        ASSERT_TRUE(context->save().isOk());
        ASSERT_TRUE(FrequentExpenseCategoryControl().updateCount("Food").isOk());
        ASSERT_TRUE(FrequentExpenseCategoryControl().updateCount("Food").isOk());
        foodIdentity = food->text("recordUUID");
        foodCreated = food->text("unixTimeStamp");
    }

    std::shared_ptr<data::Object> addCategory(const char* entity, const char* name, const char* group, int icon)
    {
        auto row = context->insertNewObject(entity);
        row->setValue("name", name);
        row->setValue("category", group);
        row->setValue("iconIdx", std::int64_t(icon));
        row->setValue("recordUUID", std::string(name) + "-" + entity);
        row->setValue("unixTimeStamp", "1700000000");
        row->setValue("modifiedTime", "1700000000");
        return row;
    }

    void addTemplate(const char* category, const char* type)
    {
        auto row = context->insertNewObject("RecurringTransactions");
        row->setValue("category", category);
        row->setValue("transactionType", type);
        row->setValue("amount", dec("1"));
        row->setValue("recurringType", "Monthly");
        row->setValue("account", account);
    }

    // "Food:2 Fuel:1" – the category texts of the entity's rows with their counts.
    std::string categoriesOf(const char* entity)
    {
        std::map<std::string, int> counts;
        for (const auto& row : store::detail::fetchObjects(context, entity, std::nullopt))
            ++counts[row->text("category")];
        std::string text;
        for (const auto& [name, count] : counts)
            text += (text.empty() ? "" : " ") + name + ":" + std::to_string(count);
        return text;
    }

    std::string templatesOf(const char* type)
    {
        std::string text;
        for (const auto& row : store::detail::fetchObjects(context, "RecurringTransactions",
                 data::Predicate::format("transactionType == %@", { std::string(type) }), {}))
            text += row->text("category") + " ";
        return text;
    }

    std::shared_ptr<data::Object> account;
    std::shared_ptr<data::Object> food;
    std::string foodIdentity;
    std::string foodCreated;
};

class CategoryRenameKinds : public CategoryRename, public ::testing::WithParamInterface<RenameTransactions> { };

TEST_P(CategoryRenameKinds, KeepsGroupIdentityAndCounterAndMovesTransactionsWhenAsked)
{
    bool follow = GetParam() == RenameTransactions::Yes;
    ExpenseCategoryControl control;
    EXPECT_EQ(control.renameCategory("Food", "Groceries", 12, GetParam()), RenameOutcome::Renamed);

    EXPECT_FALSE(control.get("Food"));
    auto renamed = control.get("Groceries");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->text("category"), "Daily");
    EXPECT_EQ(renamed->integer("iconIdx"), 12);
    EXPECT_EQ(renamed->text("recordUUID"), foodIdentity);
    EXPECT_EQ(renamed->text("unixTimeStamp"), foodCreated);
    EXPECT_EQ(countOf("ExpenseCategory"), 2u);

    FrequentExpenseCategoryControl counters;
    EXPECT_FALSE(counters.get("Food"));
    ASSERT_TRUE(counters.get("Groceries"));
    EXPECT_EQ(counters.get("Groceries")->count_, 2);
    EXPECT_EQ(counters.get("Groceries")->iconIdx_, 12);

    EXPECT_EQ(categoriesOf("Expense"), follow ? "Fuel:1 Groceries:2" : "Food:2 Fuel:1");
    EXPECT_EQ(templatesOf("Expense"), follow ? "Groceries " : "Food ");
    // The income side of the same name is another category and stays as it was.
    EXPECT_EQ(categoriesOf("Income"), "Food:1");
    EXPECT_EQ(templatesOf("Income"), "Food ");
    EXPECT_TRUE(IncomeCategoryControl().get("Food"));
    EXPECT_FALSE(context->hasChanges());
}

INSTANTIATE_TEST_SUITE_P(Transactions, CategoryRenameKinds,
    ::testing::Values(RenameTransactions::No, RenameTransactions::Yes),
    [](const auto& info) { return info.param == RenameTransactions::Yes ? "Follow" : "Stay"; });

TEST_F(CategoryRename, RefusesANameAnotherCategoryHasAndAcceptsAnIconOnlyChange)
{
    ExpenseCategoryControl control;
    EXPECT_EQ(control.renameCategory("Food", "Fuel", 1, RenameTransactions::Yes), RenameOutcome::NameTaken);
    EXPECT_EQ(control.renameCategory("Nothing", "Else", 1, RenameTransactions::Yes), RenameOutcome::NotFound);
    EXPECT_EQ(categoriesOf("Expense"), "Food:2 Fuel:1");
    EXPECT_EQ(control.get("Food")->integer("iconIdx"), 4);

    // Another letter case is another name; the same name with a new icon keeps everything else.
    EXPECT_EQ(control.renameCategory("Food", "Food", 30, RenameTransactions::Yes), RenameOutcome::Renamed);
    EXPECT_EQ(control.get("Food")->integer("iconIdx"), 30);
    EXPECT_EQ(control.get("Food")->text("category"), "Daily");
    EXPECT_EQ(FrequentExpenseCategoryControl().get("Food")->count_, 2);
    EXPECT_EQ(control.renameCategory("Food", "FOOD", 30, RenameTransactions::No), RenameOutcome::Renamed);
    EXPECT_TRUE(control.get("FOOD"));
}

TEST_F(CategoryRename, AFailedSaveChangesNothing)
{
    poisonNextSave();
    ExpenseCategoryControl control;
    EXPECT_EQ(control.renameCategory("Food", "Groceries", 12, RenameTransactions::Yes), RenameOutcome::Failed);
    EXPECT_TRUE(control.get("Food"));
    EXPECT_FALSE(control.get("Groceries"));
    EXPECT_EQ(categoriesOf("Expense"), "Food:2 Fuel:1");
    EXPECT_TRUE(FrequentExpenseCategoryControl().get("Food"));
}

TEST_F(CategoryRename, OpeningBalancesKeepTheirCategory)
{
    addCategory("ExpenseCategory", "Initial Balance", "Others", 0);
    auto opening = context->insertNewObject("Expense");
    opening->setValue("category", "Initial Balance");
    opening->setValue("amount", dec("100"));
    opening->setValue("isOpeningBalance", std::int64_t(1));
    opening->setValue("account", account);
    ASSERT_TRUE(context->save().isOk());
    ExpenseCategoryControl control;
    EXPECT_EQ(control.transactionCountForCategory("Initial Balance"), 0);
    EXPECT_EQ(control.transactionCountForCategory("Food"), 2);
    EXPECT_EQ(control.renameCategory("Initial Balance", "Start", 0, RenameTransactions::Yes), RenameOutcome::Renamed);
    EXPECT_EQ(opening->text("category"), "Initial Balance");
}

TEST_F(CategoryRename, ANameWithALeftOverCounterTakesTheCountsTogether)
{
    ASSERT_TRUE(FrequentExpenseCategoryControl().updateCount("Groceries").isOk()); // no category row
    ExpenseCategoryControl control;
    EXPECT_EQ(control.renameCategory("Food", "Groceries", 12, RenameTransactions::No), RenameOutcome::Renamed);
    FrequentExpenseCategoryControl counters;
    EXPECT_FALSE(counters.get("Food"));
    ASSERT_TRUE(counters.get("Groceries"));
    EXPECT_EQ(counters.get("Groceries")->count_, 3);
    EXPECT_EQ(countOf("FrequentExpenseCategoryRecord"), 1u);
}

TEST_F(CategoryRename, DeletingSavesAtOnceAndTakesTheCounter)
{
    ExpenseCategoryControl control;
    ASSERT_TRUE(control.deleteCategory("Food").isOk());
    EXPECT_FALSE(context->hasChanges());
    EXPECT_FALSE(control.get("Food"));
    EXPECT_FALSE(FrequentExpenseCategoryControl().get("Food"));
    auto offered = FrequentExpenseCategoryControl().getAll();
    ASSERT_TRUE(offered);
    for (const auto& record : *offered)
        EXPECT_NE(record.name_, "Food");
    // Transactions keep the text they were saved with; the income category of that name stays.
    EXPECT_EQ(categoriesOf("Expense"), "Food:2 Fuel:1");
    EXPECT_TRUE(IncomeCategoryControl().get("Food"));
}

} // namespace
