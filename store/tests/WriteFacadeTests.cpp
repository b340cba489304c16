#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"

#include "StoreTestSupport.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/FrequentExpenseCategoryControl.h"
#include "store/IncomeExpDBInterface.h"
#include "store/StoreEvents.h"
#include "store/detail/Fetch.h"
#include "store/detail/UnitOfWork.h"
#include "store/tests/RepeatTypeText.h"

namespace {

using storetest::at;
using storetest::dec;
using storetest::StoreTest;

class WriteFacade : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        account = makeAccount("Cash", 1);
        makeCategory("ExpenseCategory", "Food");
        makeCategory("IncomeCategory", "Salary");
        savesBefore = StoreEvents::announcedSaves();
    }

    ExpenseData expense(
        const char* amount, base::Date date, const char* recurringType = "None", const char* notification = "None")
    {
        ExpenseData record;
        record.accounts_ = account;
        record.amount_ = dec(amount);
        record.category_ = "Food";
        record.date_ = date;
        record.lastRecurringDate_ = date;
        record.recurringType_ = storetest::repeatType(recurringType);
        record.isRecurring_ = std::string(recurringType) != "None";
        record.notification_ = notification;
        record.comments_ = "Lunch";
        return record;
    }

    std::int64_t foodCount()
    {
        return FrequentExpenseCategoryControl().get("Food").value_or(FrequentCategory {}).count_;
    }

    // The saves of the store announced since the test's own rows began: what every view of the
    // store (the screens, the recent-transactions snapshots) follows.
    std::uint64_t announced() const { return StoreEvents::announcedSaves() - savesBefore; }

    std::shared_ptr<data::Object> account;
    std::uint64_t savesBefore = 0;
};

TEST_F(WriteFacade, ZeroAmountStoresNothing)
{
    IncomeExpDBInterface facade;
    for (const char* amount : { "0", "0.00", "-0" })
        EXPECT_FALSE(facade.saveExpense(expense(amount, at(2026, 1, 10)))) << amount;
    auto missing = expense("1", at(2026, 1, 10));
    missing.amount_.reset();
    EXPECT_FALSE(facade.saveExpense(missing));
    EXPECT_EQ(countOf("Expense"), 0u);
    EXPECT_EQ(countOf("FrequentExpenseCategoryRecord"), 0u);
    EXPECT_EQ(announced(), 0u);
}

TEST_F(WriteFacade, OneOffExpenseWithReminder)
{
    ASSERT_TRUE(IncomeExpDBInterface().saveExpense(expense("12.5", at(2026, 1, 14, 13), "None", "5 minutes before")));
    auto rows
        = ExpenseControl().getExpenseFromContext(context, data::Predicate::format("account = %@", { account }), {});
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(calendar->events().size(), 1u);
    EXPECT_EQ(rows[0]->text("notification"), calendar->events()[0].identifier);
    EXPECT_EQ(calendar->events()[0].notes, "Lunch- by Tallibo");
    EXPECT_EQ(account->decimal("totalExpense"), dec("12.5"));
    EXPECT_EQ(foodCount(), 1);
    EXPECT_EQ(announced(), 1u);
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(WriteFacade, RepeatingExpenseStoresTemplateWithEventAndFirstRowWithout)
{
    ASSERT_TRUE(IncomeExpDBInterface().saveExpense(expense("30", at(2026, 1, 15, 9), "Monthly", "1 day before")));
    auto templates = store::detail::fetchObjects(context, "RecurringTransactions", std::nullopt);
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates[0]->text("transactionType"), "Expense");
    EXPECT_EQ(templates[0]->date("lastReccurDate"), at(2026, 1, 15, 9));
    ASSERT_EQ(calendar->events().size(), 1u);
    auto event = calendar->events()[0];
    EXPECT_EQ(templates[0]->text("notification"), event.identifier);
    EXPECT_EQ(event.alarmOffset, -86400.0);
    ASSERT_TRUE(event.recurrence);
    EXPECT_EQ(event.recurrence->frequency, services::RecurrenceFrequency::Monthly);
    EXPECT_EQ(event.recurrence->until, VXDateTimeUtils().addYears(12, base::Clock::now()));

    auto rows = store::detail::fetchObjects(context, "Expense", std::nullopt);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->text("notification"), "None");
    EXPECT_EQ(rows[0]->object("recurring"), templates[0]);
}

TEST_F(WriteFacade, BiMonthlyStoresTheFirstRowOnlyOnTheFirstOrFifteenth)
{
    struct Case {
        int day;
        std::size_t rows;
        std::int64_t count;
    };
    const Case cases[] = { { 14, 0, 0 }, { 15, 1, 1 }, { 1, 2, 2 }, { 3, 2, 2 } };
    std::size_t templates = 0;
    for (const auto& c : cases) {
        EXPECT_TRUE(IncomeExpDBInterface().saveExpense(expense("5", at(2026, 1, c.day, 8), "Bi-Monthly"))) << c.day;
        EXPECT_EQ(countOf("RecurringTransactions"), ++templates) << c.day;
        EXPECT_EQ(countOf("Expense"), c.rows) << c.day;
        EXPECT_EQ(foodCount(), c.count) << c.day;
        EXPECT_FALSE(context->hasChanges()) << c.day;
    }
}

// A save that fails used to leave its rows pending (failing every later save) and report success.
TEST_F(WriteFacade, FailedSaveAnswersFalseRollsBackAndRemovesTheEvent)
{
    poisonNextSave();
    EXPECT_FALSE(IncomeExpDBInterface().saveExpense(expense("8", at(2026, 1, 14), "Weekly", "1 hour before")));
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(countOf("Expense"), 0u);
    EXPECT_EQ(countOf("RecurringTransactions"), 0u);
    EXPECT_EQ(countOf("FrequentExpenseCategoryRecord"), 0u);
    EXPECT_TRUE(calendar->events().empty());
    EXPECT_EQ(account->decimal("totalExpense"), dec("0"));
    EXPECT_EQ(announced(), 0u) << "a failed save changes nothing that anyone follows";

    // Nothing stays behind to fail the next save.
    EXPECT_TRUE(IncomeExpDBInterface().saveExpense(expense("8", at(2026, 1, 14))));
    EXPECT_EQ(countOf("Expense"), 1u);
}

// Screens redraw their figures when the store says it changed: each change of rows is announced,
// on the main queue and not inside the save, once for saves close together, and only for the
// store's own context.
TEST_F(WriteFacade, ChangesOfTheStoreAreAnnouncedOnTheMainQueue)
{
    base::Dispatch::main().runUntilIdle(); // the set-up's own saves
    int posts = 0;
    auto observation = base::NotificationCenter::defaultCenter().addObserver(
        StoreEvents::kStoreDidChangeNotificationName, [&](const base::Notification&) { ++posts; });
    auto postsAfterPump = [&] {
        base::Dispatch::main().runUntilIdle();
        return posts;
    };

    ASSERT_TRUE(IncomeExpDBInterface().saveExpense(expense("8", at(2026, 1, 14))));
    EXPECT_EQ(posts, 0) << "announced inside the save";
    EXPECT_EQ(postsAfterPump(), 1) << "a saved expense";
    EXPECT_EQ(postsAfterPump(), 1) << "nothing changed since";

    ASSERT_TRUE(IncomeExpDBInterface().saveExpense(expense("9", at(2026, 1, 15))));
    ASSERT_TRUE(IncomeExpDBInterface().saveExpense(expense("10", at(2026, 1, 16))));
    EXPECT_EQ(postsAfterPump(), 2) << "two saves before the main queue ran";

    EXPECT_FALSE(IncomeExpDBInterface().saveExpense(expense("0", at(2026, 1, 16))));
    poisonNextSave();
    EXPECT_FALSE(IncomeExpDBInterface().saveExpense(expense("4", at(2026, 1, 16))));
    EXPECT_EQ(postsAfterPump(), 2) << "refused and failed saves";

    auto rows = store::detail::fetchObjects(context, "Expense", std::nullopt);
    ASSERT_FALSE(rows.empty());
    context->performAndWait([&] { ExpenseControl().deleteExpense(rows.front()); });
    ASSERT_TRUE(store::detail::saveOrRollBack(context).isOk());
    EXPECT_EQ(postsAfterPump(), 3) << "a deletion";

    // Another store (a backup being read, say) is not the app's.
    base::Status error;
    auto otherStore = data::Store::open(base::Paths::documents() / "Other.sqlite", storetest::modelWithPoison(), error);
    ASSERT_TRUE(otherStore) << error.message();
    auto other = data::Context::make(otherStore);
    auto row = other->insertNewObject("Account");
    ASSERT_TRUE(row);
    row->setValue("name", "Elsewhere");
    row->setValue("accountId", "Elsewhere-id");
    row->setValue("currencyCode", "USD");
    ASSERT_TRUE(other->save().isOk());
    EXPECT_EQ(postsAfterPump(), 3) << "a save of another store";
}

TEST_F(WriteFacade, UpdatedRowRecomputesTheBalances)
{
    ASSERT_TRUE(IncomeExpDBInterface().saveExpense(expense("20", at(2026, 1, 14))));
    auto row = store::detail::fetchFirst(context, "Expense", std::nullopt);
    EXPECT_EQ(account->decimal("totalExpense"), dec("20"));
    row->setValue("date", at(2026, 1, 16)); // moved from yesterday to tomorrow
    EXPECT_TRUE(IncomeExpDBInterface().updateExpense(row));
    EXPECT_EQ(account->decimal("totalExpense"), dec("0"));

    poisonNextSave();
    row->setValue("amount", dec("1"));
    EXPECT_FALSE(IncomeExpDBInterface().updateExpense(row));
    EXPECT_EQ(row->decimal("amount"), dec("20"));
}

TEST_F(WriteFacade, RecordReadBack)
{
    ASSERT_TRUE(IncomeExpDBInterface().saveExpense(expense("7", at(2026, 1, 15), "Weekly")));
    auto row = store::detail::fetchFirst(context, "Expense", std::nullopt);
    auto record = IncomeExpDBInterface().getExpense(row);
    EXPECT_EQ(record.accounts_, account);
    EXPECT_EQ(record.amount_, dec("7"));
    EXPECT_EQ(record.transactionType_, "Expense");
    EXPECT_TRUE(record.isRecurring_);
    EXPECT_EQ(record.recurringType_, RepeatType::Weekly);
    EXPECT_FALSE(record.recurringUntil_);

    auto again = IncomeExpDBInterface().addRecurringExpense(row, RepeatType::Daily, "None");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text("recurringType"), "Daily");
    EXPECT_EQ(again->date("startDate"), at(2026, 1, 15));
    EXPECT_EQ(again->text("notification"), "None");
}

TEST_F(WriteFacade, AddWithAGivenTemplate)
{
    auto recurring = context->insertNewObject("RecurringTransactions");
    ASSERT_TRUE(IncomeExpDBInterface().addExpense(expense("6", at(2026, 1, 14), "None", "1 hour before"), recurring));
    auto row = store::detail::fetchFirst(context, "Expense", std::nullopt);
    EXPECT_EQ(row->object("recurring"), recurring);
    EXPECT_EQ(row->text("notification"), "None");
    EXPECT_EQ(foodCount(), 1);
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(WriteFacade, NewCategoriesGoToOthers)
{
    IncomeExpDBInterface facade;
    EXPECT_FALSE(facade.isExpenseCategoryExist("Pets"));
    EXPECT_TRUE(facade.saveNewExpenseCategory("Pets", 12));
    EXPECT_TRUE(facade.isExpenseCategoryExist("Pets"));
    EXPECT_FALSE(facade.isExpenseCategoryExist("pets"));
    EXPECT_FALSE(facade.isIncomeCategoryExist("Pets"));
    auto row = store::detail::fetchFirst(
        context, "ExpenseCategory", data::Predicate::format("name == %@", { std::string("Pets") }));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("category"), "Others");
    EXPECT_EQ(row->integer("iconIdx"), 12);
    EXPECT_EQ(row->integer("isDelete"), 0);
    EXPECT_EQ(row->text("recordUUID").size(), 36u);
}

class Transfers : public WriteFacade { };

std::string legs(const std::shared_ptr<data::Context>& context)
{
    std::string text;
    for (const char* entity : { "Expense", "Income" }) {
        for (const auto& row : store::detail::fetchObjects(context, entity, std::nullopt))
            text += std::string(entity) + " " + row->object("account")->text("name") + " "
                + row->decimal("amount").toString() + " " + row->text("category") + "; ";
    }
    return text;
}

TEST_F(Transfers, BothLegsOrNothing)
{
    makeAccount("Bank");
    IncomeExpDBInterface facade;
    EXPECT_TRUE(facade.bookAccountTransfer(
        "Cash", "Bank", dec("25"), "Account Transfer", at(2026, 1, 14), RepeatType::None, std::nullopt, "None", ""));
    EXPECT_EQ(legs(context), "Expense Cash 25 Account Transfer; Income Bank 25 Account Transfer; ");

    // An unknown target books nothing, not even the debit, and leaves others' unsaved work alone.
    context->insertNewObject("ExpenseCategory")->setValue("name", "Pending");
    EXPECT_FALSE(facade.bookAccountTransfer("Cash", "Nowhere", dec("5"), "Account Transfer", at(2026, 1, 14),
        RepeatType::Weekly, std::nullopt, "None", ""));
    EXPECT_FALSE(facade.bookAccountTransfer(
        "Nowhere", "Bank", dec("5"), "Account Transfer", at(2026, 1, 14), RepeatType::None, std::nullopt, "None", ""));
    EXPECT_EQ(countOf("RecurringAccountTransfer"), 0u);
    EXPECT_EQ(countOf("ExpenseCategory"), 2u); // Food and the pending one
    ASSERT_TRUE(context->save().isOk());

    // A failed save books neither leg.
    poisonNextSave();
    EXPECT_FALSE(facade.bookAccountTransfer("Cash", "Bank", dec("5"), "Account Transfer", at(2026, 1, 14),
        RepeatType::Weekly, std::nullopt, "5 minutes before", ""));
    EXPECT_EQ(legs(context), "Expense Cash 25 Account Transfer; Income Bank 25 Account Transfer; ");
    EXPECT_EQ(countOf("RecurringAccountTransfer"), 0u);
    EXPECT_TRUE(calendar->events().empty());
}

TEST_F(Transfers, RepeatingTransferAndBiMonthlyOffCycle)
{
    makeAccount("Bank");
    IncomeExpDBInterface facade;
    EXPECT_TRUE(facade.bookAccountTransfer(
        "Cash", "Bank", dec("3"), "Account Transfer", at(2026, 1, 3), RepeatType::BiMonthly, std::nullopt, "None", ""));
    EXPECT_EQ(countOf("RecurringAccountTransfer"), 1u);
    EXPECT_EQ(legs(context), "");
    EXPECT_TRUE(facade.bookAccountTransfer("Cash", "Bank", dec("4"), "Account Transfer", at(2026, 1, 15),
        RepeatType::BiMonthly, std::nullopt, "None", ""));
    EXPECT_EQ(countOf("RecurringAccountTransfer"), 2u);
    EXPECT_EQ(legs(context), "Expense Cash 4 Account Transfer; Income Bank 4 Account Transfer; ");
    auto transfer
        = store::detail::fetchFirst(context, "RecurringAccountTransfer", std::nullopt, { { "startDate", false } });
    EXPECT_EQ(transfer->object("fromAccount"), account);
    EXPECT_EQ(transfer->date("lastRecurringDate"), at(2026, 1, 15));
    EXPECT_EQ(transfer->integer("expired"), 0);

    // A one-off transfer answers its real result.
    EXPECT_TRUE(facade.bookAccountTransfer(
        "Cash", "Bank", dec("1"), "Account Transfer", at(2026, 1, 14), RepeatType::None, std::nullopt, "None", ""));
    poisonNextSave();
    EXPECT_FALSE(facade.bookAccountTransfer(
        "Cash", "Bank", dec("1"), "Account Transfer", at(2026, 1, 14), RepeatType::None, std::nullopt, "None", ""));
}

TEST_F(Transfers, PermissionLooksAtTheWholeBalance)
{
    IncomeExpDBInterface facade;
    ASSERT_TRUE(facade.saveIncome([&] {
        IncomeData income;
        income.accounts_ = account;
        income.amount_ = dec("10.5");
        income.category_ = "Salary";
        income.date_ = at(2026, 1, 10);
        return income;
    }()));
    struct Case {
        const char* amount;
        bool allowed;
    };
    // The exact balance 10.5 bounds the amount; a whole-number cut would let 11.4 through.
    const Case cases[]
        = { { "10", true }, { "10.5", true }, { "10.51", false }, { "11", false }, { "11.4", false }, { "12", false } };
    for (const auto& c : cases)
        EXPECT_EQ(facade.canAccountTransfer("Cash", dec(c.amount)), c.allowed) << c.amount;
    EXPECT_FALSE(facade.canAccountTransfer("Nowhere", dec("1")));
    base::Defaults::standard().setBool(true, "AccountNegativeTransfer");
    EXPECT_TRUE(facade.canAccountTransfer("Cash", dec("1000")));
}

// With two accounts of one name, the transfer books on the accounts it is given.
TEST_F(Transfers, BookingWithTheAccountsThemselves)
{
    auto firstWallet = makeAccount("Wallet");
    auto wallet = makeAccount("Wallet");
    IncomeExpDBInterface facade;
    EXPECT_TRUE(facade.bookAccountTransfer(
        wallet, account, dec("8"), "Account Transfer", at(2026, 1, 14), RepeatType::Weekly, std::nullopt, "None", ""));
    EXPECT_EQ(legs(context), "Expense Wallet 8 Account Transfer; Income Cash 8 Account Transfer; ");
    auto expense = store::detail::fetchFirst(context, "Expense", std::nullopt);
    ASSERT_TRUE(expense);
    EXPECT_EQ(expense->object("account"), wallet);
    auto transfer = store::detail::fetchFirst(context, "RecurringAccountTransfer", std::nullopt);
    ASSERT_TRUE(transfer);
    EXPECT_EQ(transfer->object("fromAccount"), wallet);
    EXPECT_NE(transfer->object("fromAccount"), firstWallet);
    EXPECT_FALSE(facade.bookAccountTransfer(
        nullptr, account, dec("8"), "Account Transfer", at(2026, 1, 14), RepeatType::None, std::nullopt, "None", ""));
}

// A transfer between two currencies used to move the same number into both accounts (100 USD
// arrived as 100 EUR). Each leg now carries its own account's amount.
TEST_F(Transfers, AcrossCurrenciesEachLegInItsOwnCurrency)
{
    auto euros = makeAccount("Euros");
    euros->setValue("currencyCode", "EUR");
    ASSERT_TRUE(context->save().isOk());
    auto dollars = makeAccount("Dollars");
    IncomeExpDBInterface facade;
    EXPECT_TRUE(IncomeExpDBInterface::isCrossCurrencyTransfer(account, euros));
    EXPECT_FALSE(IncomeExpDBInterface::isCrossCurrencyTransfer(account, dollars));
    EXPECT_FALSE(IncomeExpDBInterface::isCrossCurrencyTransfer(account, nullptr));

    struct Case {
        const char* what;
        std::shared_ptr<data::Object> to;
        const char* amount;
        const char* received;
        const char* recurringType;
        bool booked;
    };
    const Case cases[] = {
        { "two currencies, two amounts", euros, "100", "92.5", "None", true },
        { "one currency, one amount", dollars, "7", "7", "None", true },
        // Refused: nothing that arrives, two numbers within one currency, a template of one
        // amount repeating across two currencies.
        { "nothing arrives", euros, "100", "0", "None", false },
        { "less than nothing arrives", euros, "100", "-1", "None", false },
        { "one currency, two amounts", dollars, "7", "8", "None", false },
        { "a repetition across currencies", euros, "10", "9", "Monthly", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(facade
                      .bookAccountTransfer(account, c.to, dec(c.amount), dec(c.received), "Account Transfer",
                          at(2026, 1, 14), storetest::repeatType(c.recurringType), std::nullopt, "None", "")
                      .isOk(),
            c.booked)
            << c.what;
    EXPECT_EQ(legs(context),
        "Expense Cash 100 Account Transfer; Expense Cash 7 Account Transfer; "
        "Income Euros 92.5 Account Transfer; Income Dollars 7 Account Transfer; ");
    EXPECT_EQ(countOf("RecurringAccountTransfer"), 0u);
}

} // namespace
