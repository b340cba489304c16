#include <set>

#include <gtest/gtest.h>

#include "platform/base/UUID.h"

#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/RecurringTemplateStore.h"
#include "store/RepeatType.h"
#include "store/RowStamps.h"
#include "store/tests/StoreTestSupport.h"

namespace {

using storetest::dec;

class RowIdentityTest : public storetest::StoreTest { };

// Restores match rows and templates on their identity, so every insert site gives one of its own,
// distinct from every other, and an edit keeps it.
TEST_F(RowIdentityTest, EveryInsertSiteGivesADistinctIdentity)
{
    auto home = makeAccount("Home");
    auto bank = makeAccount("Bank");
    const auto values = RecurringTemplateStore::TemplateValues::common(
        dec("800"), base::Clock::now(), RepeatType::Monthly, std::nullopt, "None", "", false, base::Clock::now());
    auto rent = values;
    rent.transactionType = "Expense";
    rent.category = "Rent";
    const std::vector<std::pair<const char*, std::shared_ptr<data::Object>>> rows = {
        { "expense",
            ExpenseControl().addNewExpenseWithAmount(dec("5"), "Food", base::Clock::now(), "None", "", nullptr, home) },
        { "second expense, same values",
            ExpenseControl().addNewExpenseWithAmount(dec("5"), "Food", base::Clock::now(), "None", "", nullptr, home) },
        { "income with given stamps",
            IncomeControl().addNewIncomeWithAmount(
                dec("9"), "Pay", base::Clock::now(), "None", "", "1", "1", nullptr, home) },
        { "template", RecurringTemplateStore::addRecurringTransaction(rent, home) },
        { "transfer template", RecurringTemplateStore::addRecurringAccountTransfer(values, home, bank) },
    };
    std::set<std::string> seen;
    for (const auto& [name, row] : rows) {
        ASSERT_TRUE(row) << name;
        const std::string identity = row->text(RowStamps::kIdentityKey);
        EXPECT_TRUE(base::UUID::fromString(identity)) << name << ": " << identity;
        EXPECT_TRUE(seen.insert(identity).second) << name << " repeats " << identity;
    }
    ASSERT_TRUE(context->save().isOk());
    const std::string before = rows[3].second->text(RowStamps::kIdentityKey);
    rows[3].second->setValue("amount", dec("850"));
    ASSERT_TRUE(context->save().isOk());
    EXPECT_EQ(rows[3].second->text(RowStamps::kIdentityKey), before);
}

// A store of the first version opens with every row kept; its rows have no identity yet.
TEST(RowIdentity, FirstVersionStoreGainsTheColumnAndKeepsItsRows)
{
    const auto path = base::Paths::home() / "v1" / "PurseApp.sqlite";
    std::filesystem::create_directories(path.parent_path());
    base::Status error;
    {
        auto v1 = std::make_shared<data::Model>(1);
        v1->addEntity("Expense").attribute("amount", data::AttributeType::Decimal);
        ASSERT_TRUE(v1->finish().isOk());
        auto store = data::Store::open(path, v1, error);
        ASSERT_TRUE(store) << error.message();
        auto context = data::Context::make(store);
        context->insertNewObject("Expense")->setValue("amount", dec("12.5"));
        ASSERT_TRUE(context->save().isOk());
    }
    auto store = data::Store::open(path, PurseAppModel::model(), error);
    ASSERT_TRUE(store) << error.message();
    auto context = data::Context::make(store);
    data::FetchRequest request { "Expense" };
    auto rows = context->executeFetchEx(request, error);
    ASSERT_EQ(rows.size(), 1u) << error.message();
    EXPECT_EQ(rows[0]->decimal("amount"), dec("12.5"));
    EXPECT_TRUE(rows[0]->valueForKey(RowStamps::kIdentityKey).isNull());
}

} // namespace
