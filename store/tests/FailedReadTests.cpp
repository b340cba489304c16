#include <functional>

#include "StoreTestSupport.h"
#include "store/AccountManager.h"
#include "store/DuplicateCategoryRemover.h"
#include "store/ExpenseCategoryControl.h"
#include "store/ExpenseControl.h"
#include "store/FrequentExpenseCategoryControl.h"
#include "store/IncomeControl.h"
#include "store/IncomeExpDBInterface.h"
#include "store/RecurringTemplateStore.h"
#include "store/RepeatType.h"
#include "store/TransferLegs.h"
#include "store/detail/Fetch.h"

namespace {

using storetest::at;
using storetest::dec;
using storetest::StoreTest;

class FailedRead : public StoreTest {
protected:
    // Every row of the tables these paths touch, each value written out: equal texts mean the
    // store holds what it held.
    std::string storeText()
    {
        std::string text;
        for (const char* entity :
            { "Account", "Income", "Expense", "RecurringTransactions", "RecurringAccountTransfer", "ExpenseCategory",
                "IncomeCategory", "FrequentExpenseCategoryRecord", "FrequentIncomeCategoryRecord", "BalanceDay" }) {
            const auto* described = context->model().entity(entity);
            text += std::string(entity) + ":\n";
            for (const auto& row : store::detail::fetchObjects(context, entity, std::nullopt)) {
                text += "  #" + std::to_string(row->id());
                for (const auto& attribute : described->attributes())
                    text += " " + attribute.name + "=" + row->valueForKey(attribute.name).description();
                for (const auto* link : described->toOneRelationships()) {
                    auto other = row->object(link->name);
                    text += " " + link->name + "=" + (other ? "#" + std::to_string(other->id()) : "none");
                }
                text += "\n";
            }
        }
        return text;
    }
};

// Each path below deletes or saves by what it has just read. A failed read used to count as "no
// rows": the account went and its rows stayed, one leg of a transfer went without the other, a
// second default account or a second counter was saved, a rename left transactions under the
// old name, the totals' day moved on without the totals, and the caller heard that all went
// well. Now the path stops before it changes anything and says why.
TEST_F(FailedRead, PathsThatDeleteOrSaveStopAndSaySoWhenTheirRowsCannotBeRead)
{
    const auto today = at(2026, 3, 10, 12);
    // Each case gets rows of its own, so that no case finds what an earlier one left.
    struct World {
        std::shared_ptr<data::Object> cash, bank, sentLeg;
        std::string food, fuel, meals; // meals: a free name
    };
    auto makeWorld = [&](const std::string& tag) {
        World world;
        world.cash = makeAccount("Cash " + tag);
        world.bank = makeAccount("Bank " + tag, 1);
        world.food = "Food " + tag;
        world.fuel = "Fuel " + tag;
        world.meals = "Meals " + tag;
        const auto& cash = world.cash;
        EXPECT_TRUE(
            IncomeControl().addNewIncomeWithAmount(dec("100"), "Salary", at(2026, 3, 1), "None", "", nullptr, cash));
        EXPECT_TRUE(
            ExpenseControl().addNewExpenseWithAmount(dec("20"), world.food, at(2026, 3, 2), "None", "", nullptr, cash));
        // Due tomorrow: a new day's totals take it in.
        EXPECT_TRUE(ExpenseControl().addNewExpenseWithAmount(
            dec("5"), world.food, at(2026, 3, 11, 9), "None", "", nullptr, cash));
        auto repeating = RecurringTemplateStore::TemplateValues::common(
            dec("50"), at(2026, 3, 1), RepeatType::Monthly, std::nullopt, "None", "", false, at(2026, 3, 1));
        repeating.transactionType = "Expense";
        repeating.category = world.food;
        EXPECT_TRUE(RecurringTemplateStore::addRecurringTransaction(repeating, cash));
        EXPECT_TRUE(RecurringTemplateStore::addRecurringAccountTransfer(
            RecurringTemplateStore::TemplateValues::common(
                dec("15"), at(2026, 3, 1), RepeatType::Weekly, std::nullopt, "None", "", false, at(2026, 3, 1)),
            cash, world.bank));
        for (const auto& name : { world.food, world.fuel }) {
            auto category = context->insertNewObject("ExpenseCategory");
            category->setValue("name", name);
            category->setValue("category", "Daily");
            category->setValue("unixTimeStamp", "1");
            auto counter = context->insertNewObject("FrequentExpenseCategoryRecord");
            counter->setValue("name", name);
            counter->setValue("count", std::int64_t(3));
            counter->setValue("lastAccessedDate", at(2026, 3, 1));
        }
        EXPECT_TRUE(context->save().isOk());
        EXPECT_TRUE(IncomeExpDBInterface().bookAccountTransfer(cash, world.bank, dec("30"), "Account Transfer",
            at(2026, 3, 5), RepeatType::None, std::nullopt, "None", ""));
        world.sentLeg = store::detail::fetchFirst(context, "Expense",
            data::Predicate::format(
                "category == %@ AND account == %@", { std::string(TransferLegs::kTransferCategory), cash }));
        EXPECT_TRUE(world.sentLeg);
        // The totals' day is saved with the totals.
        EXPECT_TRUE(AccountManager().updateAccountBalance().isOk());
        return world;
    };
    // An edit that may go ahead is "ok" here; the table expects every case refused.
    auto editBlock = [](const TransferLegs::EditBlock& blocked) {
        if (blocked.twin)
            return base::Status::other("refused for the other side");
        return blocked.readError;
    };
    auto renamed = [](RenameOutcome outcome) {
        return outcome == RenameOutcome::Renamed ? base::Status::ok()
                                                 : base::Status::other("not renamed: " + std::to_string(int(outcome)));
    };
    struct Case {
        const char* name;
        const char* unreadable;
        std::function<base::Status(const World&)> run;
    };
    const Case cases[] = {
        { "made the default", "Account", [](const World& w) { return AccountManager().setDefaultAccount(w.cash); } },
        { "account reset", "Income", [](const World& w) { return AccountManager().resetAccount(w.cash); } },
        { "account deleted", "Expense", [](const World& w) { return AccountManager().deleteAccount(w.cash); } },
        { "account deleted", "RecurringTransactions",
            [](const World& w) { return AccountManager().deleteAccount(w.cash); } },
        { "account deleted", "RecurringAccountTransfer",
            [](const World& w) { return AccountManager().deleteAccount(w.cash); } },
        { "transfer deleted from its sending side", "Income",
            [](const World& w) { return TransferLegs::deleteWithTwin(w.sentLeg); } },
        { "category renamed with its transactions", "Expense",
            [&](const World& w) {
                return renamed(ExpenseCategoryControl().renameCategory(w.food, w.meals, 2, RenameTransactions::Yes));
            } },
        { "category renamed with its transactions", "RecurringTransactions",
            [&](const World& w) {
                return renamed(ExpenseCategoryControl().renameCategory(w.food, w.meals, 2, RenameTransactions::Yes));
            } },
        { "category renamed", "FrequentExpenseCategoryRecord",
            [&](const World& w) {
                return renamed(ExpenseCategoryControl().renameCategory(w.food, w.meals, 2, RenameTransactions::No));
            } },
        { "category deleted", "ExpenseCategory",
            [](const World& w) { return ExpenseCategoryControl().deleteCategory(w.fuel); } },
        { "category deleted", "FrequentExpenseCategoryRecord",
            [](const World& w) { return ExpenseCategoryControl().deleteCategory(w.fuel); } },
        { "categories merged", "ExpenseCategory",
            [](const World& w) {
                SubCategoryData food;
                food.name_ = w.food;
                food.iconIdx_ = 4;
                return ExpenseCategoryControl().updateCategoryWithArray({ { "Daily", { food } } });
            } },
        { "expense saved", "FrequentExpenseCategoryRecord",
            [](const World& w) {
                ExpenseData expense;
                expense.accounts_ = w.cash;
                expense.amount_ = dec("9");
                expense.category_ = w.food;
                expense.date_ = at(2026, 3, 3);
                return IncomeExpDBInterface().saveExpense(expense);
            } },
        { "use counted", "FrequentExpenseCategoryRecord",
            [](const World& w) { return FrequentExpenseCategoryControl().updateCount(w.food); } },
        { "frequent counters rebuilt", "FrequentExpenseCategoryRecord",
            [](const World&) { return DuplicateCategoryRemover().removeFrequentCategoryDuplicates(); } },
        { "totals brought to a new day", "Account",
            [&](const World&) {
                base::Clock::set(at(2026, 3, 12, 12));
                return AccountManager().bringAccountBalancesUpToDate();
            } },
        { "totals summed afresh", "Account",
            [&](const World&) {
                base::Clock::set(at(2026, 3, 12, 12));
                return AccountManager().updateAccountBalance();
            } },
        { "totals summed afresh", "BalanceDay",
            [&](const World&) {
                base::Clock::set(at(2026, 3, 12, 12));
                return AccountManager().updateAccountBalance();
            } },
        // A sum that cannot be read is no 0: the totals of the rows read before it, or a boundary
        // moved past rows never added, would be saved.
        { "totals brought to a new day", "Income",
            [&](const World&) {
                base::Clock::set(at(2026, 3, 12, 12));
                return AccountManager().bringAccountBalancesUpToDate();
            } },
        { "totals brought to a new day", "Expense",
            [&](const World&) {
                base::Clock::set(at(2026, 3, 12, 12));
                return AccountManager().bringAccountBalancesUpToDate();
            } },
        { "totals summed afresh", "Income",
            [&](const World&) {
                base::Clock::set(at(2026, 3, 12, 12));
                return AccountManager().updateAccountBalance();
            } },
        { "totals summed afresh", "Expense",
            [&](const World&) {
                base::Clock::set(at(2026, 3, 12, 12));
                return AccountManager().updateAccountBalance();
            } },
        // The guard of every edit of a leg: an unread other side is not "no other side", which let
        // one side's amount or time change alone.
        { "transfer's amount edited on its sending side", "Income",
            [&](const World& w) {
                return editBlock(TransferLegs::twinBlockingEdit(w.sentLeg, dec("31"), at(2026, 3, 5)));
            } },
        { "transfer's time edited on its sending side", "Income",
            [&](const World& w) {
                return editBlock(TransferLegs::twinBlockingEdit(w.sentLeg, dec("30"), at(2026, 3, 6)));
            } },
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + c.unreadable + " unreadable");
        base::Clock::set(today);
        const auto world = makeWorld(std::to_string(++number));
        const auto before = storeText();
        context->failFetchesOfForTesting(c.unreadable);
        auto status = c.run(world);
        context->failFetchesOfForTesting("");
        EXPECT_FALSE(status.isOk());
        EXPECT_FALSE(context->hasChanges());
        EXPECT_EQ(storeText(), before);
    }
}

} // namespace
