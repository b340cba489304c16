#include "StoreTestSupport.h"
#include "store/AccountManager.h"
#include "store/AccountReorderTable.h"
#include "store/IncomeControl.h"
#include "store/IncomeExpDBInterface.h"
#include "store/RepeatType.h"
#include "store/UserDetailsControl.h"
#include "store/detail/Fetch.h"

namespace {

using storetest::at;
using storetest::dec;
using storetest::StoreTest;

class AccountStore : public StoreTest { };

std::string names(const std::vector<std::shared_ptr<AccountRecord>>& accounts)
{
    std::string text;
    for (const auto& account : accounts)
        text += (text.empty() ? "" : ", ") + account->text("name");
    return text;
}

TEST_F(AccountStore, ListsLookupsAndTheDefaultAccount)
{
    AccountManager manager;
    EXPECT_FALSE(manager.getDefaultAccount());
    auto home = manager.createDefaultHomeAccount();
    ASSERT_TRUE(manager.saveContext().isOk());
    EXPECT_EQ(home->text("currencyCode"), "USD");
    EXPECT_EQ(home->text("accountId").substr(0, 4), "Home");
    EXPECT_EQ(home->text("accountId").size(), 40u);

    makeAccount("Cash", 1);
    makeAccount("Bank", 1);
    EXPECT_EQ(names(manager.getAccountList()), "Bank, Cash, Home");
    EXPECT_EQ(manager.getDefaultAccount()->text("name"), "Bank"); // first in name order

    EXPECT_TRUE(manager.isAccountWithName("Home"));
    EXPECT_FALSE(manager.isAccountWithName("home"));
    EXPECT_EQ(manager.getAccountForAccountName("Cash")->text("name"), "Cash");
    EXPECT_FALSE(manager.getAccountForAccountName("cash"));
    auto id = home->text("accountId");
    std::string lower = id;
    for (auto& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(manager.getAccount(lower), home);
    EXPECT_EQ(manager.getAccount(lower, home->text("unixTimeStamp")), home);
    EXPECT_FALSE(manager.getAccount(id, "1"));
    EXPECT_TRUE(manager.isExists(id));
    EXPECT_FALSE(manager.isExists(lower));
}

TEST_F(AccountStore, AddAndRename)
{
    AccountManager manager;
    base::Clock::set(base::Date(1768478400.6));
    auto account = manager.addAccountWithName("Cash", at(2026, 1, 1), "EUR", 0);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->text("accountId").substr(0, 4), "Cash");
    EXPECT_EQ(account->text("modifiedTime"), "1768478401");
    EXPECT_FALSE(context->hasChanges());

    auto id = account->text("accountId");
    base::Clock::advance(100);
    ASSERT_TRUE(manager.renameAccount(account, "Wallet").isOk());
    EXPECT_EQ(account->text("name"), "Wallet");
    EXPECT_EQ(account->text("accountId"), id);
    EXPECT_EQ(account->text("modifiedTime"), "1768478501");

    auto restored = manager.addAccountWithName("Old", at(2025, 1, 1), "GBP", 0, "123", "456", "OldID");
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->text("accountId"), "OldID");
    EXPECT_EQ(restored->text("unixTimeStamp"), "123");
}

// A failed add used to leave its row pending, so the account appeared twice after the next save.
TEST_F(AccountStore, FailedAddLeavesNoRowBehind)
{
    AccountManager manager;
    poisonNextSave();
    EXPECT_FALSE(manager.addAccountWithName("Cash", at(2026, 1, 1), "USD", 0));
    poisonNextSave();
    EXPECT_FALSE(manager.addAccountId("X"));
    EXPECT_FALSE(context->hasChanges());
    ASSERT_TRUE(manager.addAccountWithName("Cash", at(2026, 1, 1), "USD", 0));
    EXPECT_EQ(names(manager.getAccountList()), "Cash");
}

TEST_F(AccountStore, AccountOrder)
{
    AccountManager manager;
    AccountReorderTable order;
    EXPECT_FALSE(order.getAll()); // nothing, not an empty list
    EXPECT_TRUE(manager.getAccountOrder().empty());

    auto cash = makeAccount("Cash");
    auto bank = makeAccount("Bank");
    makeAccount("Card"); // no order record: left out
    ASSERT_TRUE(order.add({ "Bank-id", "Bank", 1, "" }).isOk());
    ASSERT_TRUE(order.add({ "Cash-id", "Cash", 0, "" }).isOk());
    ASSERT_TRUE(order.add({ "Gone-id", "Gone", 2, "" }).isOk()); // a deleted account: skipped
    EXPECT_EQ(names(manager.getAccountOrder()), "Cash, Bank");

    ASSERT_TRUE(order.update({ "Cash-id", "Cash", 5, "" }).isOk());
    EXPECT_EQ(names(manager.getAccountOrder()), "Bank, Cash");
    EXPECT_TRUE(order.isExist("Gone-id"));
    ASSERT_TRUE(order.remove("Gone-id").isOk());
    EXPECT_FALSE(order.isExist("Gone-id"));
    auto records = order.getAll();
    ASSERT_TRUE(records);
    EXPECT_EQ(records->size(), 2u);
    EXPECT_EQ(records->front().modifiedDate, "1768478400");
}

TEST_F(AccountStore, ResetEmptiesTheAccountAndZeroesItsTotals)
{
    auto cash = makeAccount("Cash", 1);
    makeAccount("Bank");
    makeCategory("IncomeCategory", "Salary");
    IncomeExpDBInterface facade;
    IncomeData income;
    income.accounts_ = cash;
    income.category_ = "Salary";
    income.amount_ = dec("10");
    income.date_ = at(2026, 1, 10);
    income.notification_ = "1 hour before";
    ASSERT_TRUE(facade.saveIncome(income));
    income.amount_ = dec("5");
    income.date_ = at(2026, 2, 10);
    income.isRecurring_ = true;
    income.recurringType_ = RepeatType::Monthly;
    ASSERT_TRUE(facade.saveIncome(income));
    ASSERT_TRUE(facade.bookAccountTransfer(
        "Cash", "Bank", dec("2"), "Account Transfer", at(2026, 1, 12), RepeatType::Weekly, std::nullopt, "None", ""));
    EXPECT_EQ(calendar->events().size(), 2u);
    base::Clock::advance(60);

    ASSERT_TRUE(AccountManager().resetAccount(cash).isOk());
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(cash->decimal("totalIncome"), dec("0"));
    EXPECT_EQ(cash->decimal("totalExpense"), dec("0"));
    EXPECT_EQ(cash->date("creationDate"), base::Clock::now());
    EXPECT_TRUE(cash->objects("income").empty());
    EXPECT_TRUE(cash->objects("expense").empty());
    EXPECT_EQ(countOf("RecurringTransactions"), 0u);
    EXPECT_EQ(countOf("RecurringAccountTransfer"), 0u);
    EXPECT_TRUE(calendar->events().empty());
    EXPECT_EQ(countOf("Income"), 1u); // the Bank leg of the transfer stays
}

TEST_F(AccountStore, DeleteRemovesTheAccountWithItsRowsInOneSave)
{
    auto cash = makeAccount("Cash");
    IncomeControl().addNewIncomeWithAmount(dec("4"), "Salary", at(2026, 1, 2), "10 minutes before", "", nullptr, cash);
    ASSERT_TRUE(context->save().isOk());
    ASSERT_TRUE(AccountManager().deleteAccount(cash).isOk());
    EXPECT_EQ(countOf("Account"), 0u);
    EXPECT_EQ(countOf("Income"), 0u);
    EXPECT_TRUE(calendar->events().empty());

    auto bank = makeAccount("Bank");
    IncomeControl().addNewIncomeWithAmount(dec("4"), "Salary", at(2026, 1, 2), "None", "", nullptr, bank);
    poisonNextSave();
    EXPECT_FALSE(AccountManager().deleteAccount(bank).isOk());
    EXPECT_EQ(countOf("Account"), 1u);
}

TEST_F(AccountStore, UserDetailsRow)
{
    UserDetailsControl control;
    EXPECT_FALSE(control.getUserDetailsForContext(context));
    context->insertNewObject("UserDetails")->setValue("GDocUsername", "ann");
    ASSERT_TRUE(control.saveContext(context).isOk());
    EXPECT_EQ(control.getUserDetailsForContext(context)->text("GDocUsername"), "ann");
}

} // namespace
