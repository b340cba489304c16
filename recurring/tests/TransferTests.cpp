#include <algorithm>
#include <functional>

#include "RecurringTestSupport.h"
#include "recurring/AccountTransferControl.h"
#include "recurring/AutoTransactionController.h"
#include "recurring/RecurringTransferEdit.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/IncomeExpDBInterface.h"
#include "store/RowStamps.h"
#include "store/VlxEventKit.h"
#include "store/tests/RepeatTypeText.h"

namespace {

using recurringtest::at;
using recurringtest::dec;
using recurringtest::joined;
using recurringtest::RecurringTest;
using recurringtest::text;

class Transfers : public RecurringTest {
protected:
    void SetUp() override
    {
        RecurringTest::SetUp();
        savings = makeAccount("Savings");
        cash = makeAccount("Cash", 1);
    }

    void setBalance(const char* amount)
    {
        IncomeControl().addNewIncomeWithAmount(dec(amount), "Salary", at(2026, 1, 1, 8), "None", "", nullptr, savings);
        ASSERT_TRUE(context->save().isOk());
    }

    std::shared_ptr<RecurringAccountTransfer> makeTransfer(const char* amount, const char* recurringType,
        base::Date start, std::optional<base::Date> endDate = std::nullopt)
    {
        auto transfer = AccountTransferControl().addNewRecurringAccTransferFromAccount(savings, cash, dec(amount),
            start, storetest::repeatType(recurringType), endDate, "None", "Rent share", false, start);
        EXPECT_TRUE(context->save().isOk());
        return transfer;
    }

    void pass() { ASSERT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::Done); }

    std::shared_ptr<AccountRecord> savings;
    std::shared_ptr<AccountRecord> cash;
};

TEST_F(Transfers, PermissionComparesTheExactBalance)
{
    setBalance("100.00");
    struct Case {
        const char* amount;
        bool negativeAllowed;
        bool allowed;
    };
    const Case cases[] = {
        { "100.00", false, true }, // the balance may reach exactly 0
        { "99.99", false, true },
        { "100.01", false, false }, // a cent short; whole units would have let it through
        { "100.50", false, false },
        { "100.50", true, true },
    };
    for (const auto& c : cases) {
        base::Defaults::standard().setBool(c.negativeAllowed, "AccountNegativeTransfer");
        EXPECT_EQ(AccountTransferControl().isAllowAccountTransfer("Savings", dec(c.amount)), c.allowed)
            << c.amount << (c.negativeAllowed ? " with overdrawing allowed" : "");
    }
    base::Defaults::standard().setBool(false, "AccountNegativeTransfer");
    EXPECT_FALSE(AccountTransferControl().isAllowAccountTransfer("Nobody", dec("1")));
}

TEST_F(Transfers, MonthlyTransferBooksBothLegsOnlyOnceDue)
{
    setBalance("500");
    base::Clock::set(at(2026, 1, 5, 10));
    auto transfer = makeTransfer("100", "Monthly", at(2026, 1, 5, 10));
    base::Clock::set(at(2026, 2, 4, 23, 59));
    pass();
    EXPECT_TRUE(rowDates(cash, "Income").empty());
    base::Clock::set(at(2026, 2, 5, 10, 0, 2));
    pass();
    EXPECT_EQ(joined(rowDates(cash, "Income")), "2026-02-05 10:00");
    EXPECT_EQ(joined(rowDates(savings, "Expense")), "2026-02-05 10:00");
    auto leg = ExpenseControl().getExpenseForCategory("Account Transfer", savings);
    ASSERT_TRUE(leg);
    EXPECT_EQ(leg->decimal("amount"), dec("100"));
    EXPECT_EQ(leg->text("comments"), "Rent share");
    EXPECT_EQ(cash->decimal("totalIncome"), dec("100"));
    EXPECT_EQ(savings->decimal("totalExpense"), dec("100"));
    EXPECT_EQ(transfer->date("lastRecurringDate"), at(2026, 2, 5, 10));
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(Transfers, EachOccurrenceIsTestedAgainstTheBalanceAtItsTurn)
{
    struct Case {
        const char* name;
        bool negativeAllowed;
        const char* expected;
    };
    const Case cases[] = {
        { "balance 100, two occurrences of 60: the second is refused", false, "2026-01-14 09:00" },
        { "overdrawing allowed: both booked", true, "2026-01-14 09:00, 2026-01-15 09:00" },
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh accounts for each case.
        savings = makeAccount("Savings " + std::to_string(++round));
        cash = makeAccount("Cash " + std::to_string(round));
        base::Defaults::standard().setBool(c.negativeAllowed, "AccountNegativeTransfer");
        setBalance("100");
        auto transfer = makeTransfer("60", "Daily", at(2026, 1, 13, 9));
        pass();
        EXPECT_EQ(joined(rowDates(cash, "Income")), c.expected);
        EXPECT_EQ(joined(rowDates(savings, "Expense")), c.expected);
        EXPECT_EQ(transfer->date("lastRecurringDate"), at(2026, 1, 15, 9));
        // A refused occurrence is passed over for good, even when money arrives later.
        setBalance("1000");
        pass();
        EXPECT_EQ(joined(rowDates(cash, "Income")), c.expected);
    }
}

TEST_F(Transfers, EndedTransferBooksItsLastDayThenExpires)
{
    setBalance("1000");
    base::Clock::set(at(2026, 1, 15, 10));
    auto transfer = makeTransfer("10", "Daily", at(2026, 1, 13, 20), at(2026, 1, 15, 8));
    pass();
    EXPECT_EQ(joined(rowDates(cash, "Income")), "2026-01-14 20:00, 2026-01-15 20:00");
    EXPECT_EQ(transfer->integer("expired"), 1);
    base::Clock::set(at(2026, 1, 20, 10));
    pass();
    EXPECT_EQ(rowDates(cash, "Income").size(), 2u);
}

// An expired transfer used to stay expired whatever end the editor gave it: Forever never booked
// again. A new end clears the mark; the catch-up goes on from the last occurrence it dealt with and
// marks the transfer again when the new end has passed.
TEST_F(Transfers, NewEndRevivesAnExpiredTransfer)
{
    struct Case {
        const char* name;
        std::optional<base::Date> endDate; // nothing: Forever
        const char* booked; // after the pass that follows the edit
        std::int64_t expired;
    };
    const Case cases[] = {
        { "Forever", std::nullopt,
            "2026-01-14 20:00, 2026-01-15 20:00, 2026-01-16 20:00, 2026-01-17 20:00, 2026-01-18 20:00, "
            "2026-01-19 20:00",
            0 },
        { "a later end still to come", at(2026, 1, 25),
            "2026-01-14 20:00, 2026-01-15 20:00, 2026-01-16 20:00, 2026-01-17 20:00, 2026-01-18 20:00, "
            "2026-01-19 20:00",
            0 },
        { "a later end that has passed", at(2026, 1, 17, 8),
            "2026-01-14 20:00, 2026-01-15 20:00, 2026-01-16 20:00, 2026-01-17 20:00", 1 },
        { "an earlier end", at(2026, 1, 14, 8), "2026-01-14 20:00, 2026-01-15 20:00", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cash = makeAccount(std::string("Cash ") + c.name);
        setBalance("1000");
        base::Clock::set(at(2026, 1, 15, 10));
        auto transfer = makeTransfer("10", "Daily", at(2026, 1, 13, 20), at(2026, 1, 15, 8));
        pass();
        ASSERT_EQ(transfer->integer("expired"), 1);

        base::Clock::set(at(2026, 1, 20, 10));
        ASSERT_TRUE(RecurringTransferEdit().changeEndDate(transfer, c.endDate).isOk());
        pass();
        EXPECT_EQ(joined(rowDates(cash, "Income")), c.booked);
        EXPECT_EQ(transfer->integer("expired"), c.expired);
    }
}

// A repeating transfer with a reminder used to make a calendar event for each of its two legs
// (four events for two occurrences), and one made in the transfer popup (which keeps its event's
// identifier) reminded at the transfer's time instead of its offset. Each occurrence gets one
// event, on its debit leg, at the offset.
TEST_F(Transfers, EachOccurrenceRemindsOnceAtItsOffset)
{
    setBalance("1000");
    base::Clock::set(at(2026, 1, 5, 10));
    struct Case {
        const char* name;
        std::function<void()> make; // books the first occurrence on 5 January 10:00, reminder 1 hour before
    };
    const Case cases[] = {
        { "reminder text from the editor",
            [&] {
                auto transfer = makeTransfer("10", "Daily", at(2026, 1, 5, 10));
                transfer->setValue("notification", "1 hour before");
                ASSERT_TRUE(context->save().isOk());
            } },
        { "event made by the transfer popup",
            [&] {
                ASSERT_TRUE(IncomeExpDBInterface().bookAccountTransfer(savings, cash, dec("10"), "Account Transfer",
                    at(2026, 1, 5, 10), RepeatType::Daily, std::nullopt, "1 hour before", ""));
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cash = makeAccount(std::string("Cash ") + c.name);
        base::Clock::set(at(2026, 1, 5, 10));
        c.make();
        base::Clock::set(at(2026, 1, 7, 12));
        pass();

        // The events of the occurrences the pass booked, 6 and 7 January: "start offset".
        std::vector<std::string> events;
        for (const auto& event : calendar->events()) {
            if (event.startDate > at(2026, 1, 5, 12) && event.startDate < at(2026, 1, 8))
                events.push_back(text(event.startDate) + " " + std::to_string(int(event.alarmOffset.value_or(1))));
        }
        std::sort(events.begin(), events.end());
        EXPECT_EQ(events, (std::vector<std::string> { "2026-01-06 10:00 -3600", "2026-01-07 10:00 -3600" }));
        for (const auto& income : IncomeControl().getIncomeFromContext(
                 context, data::Predicate::format("account = %@ AND date > %@", { cash, at(2026, 1, 5, 12) }), {}))
            EXPECT_EQ(income->text("notification"), "None");
        // Done with this case: its events go, so that the next case counts its own.
        for (const auto& event : calendar->events())
            VlxEventKit::sharedManager()->deleteEventWithIdentifier(event.identifier, services::EventSpan::ThisEvent);
        auto transfers = AccountTransferControl().getAllRecurringAccountTransfer(context);
        ASSERT_TRUE(transfers);
        for (const auto& transfer : *transfers)
            context->deleteObject(transfer);
        ASSERT_TRUE(context->save().isOk());
    }
}

TEST_F(Transfers, FutureEndDateBooksNothingAheadOfNow)
{
    setBalance("1000");
    auto transfer = makeTransfer("10", "Weekly", at(2026, 1, 1, 9), at(2026, 6, 1));
    pass();
    EXPECT_EQ(joined(rowDates(cash, "Income")), "2026-01-08 09:00, 2026-01-15 09:00");
    EXPECT_EQ(transfer->integer("expired"), 0);
}

TEST_F(Transfers, FailedSaveBooksNeitherLeg)
{
    setBalance("1000");
    auto transfer = makeTransfer("10", "Daily", at(2026, 1, 13, 9));
    poisonNextSave();
    EXPECT_EQ(AccountTransferControl().updateRecurringAccountTransfer(context), RecurringPassResult::SaveFailed);
    EXPECT_EQ(countOf("Income"), 1u); // the salary
    EXPECT_EQ(countOf("Expense"), 0u);
    EXPECT_EQ(transfer->date("lastRecurringDate"), at(2026, 1, 13, 9));
    EXPECT_EQ(cash->decimal("totalIncome"), dec("0"));
    EXPECT_EQ(savings->decimal("totalExpense"), dec("0"));
}

TEST_F(Transfers, TransferThatLostAnAccountIsDeleted)
{
    setBalance("1000");
    makeTransfer("10", "Daily", at(2026, 1, 13, 9));
    ASSERT_TRUE(context->save().isOk());
    // Deleting the row directly leaves the template without its target.
    context->deleteObject(cash);
    ASSERT_TRUE(context->save().isOk());
    pass();
    EXPECT_EQ(countOf("RecurringAccountTransfer"), 0u);
    EXPECT_EQ(countOf("Expense"), 0u);
}

// Two accounts may share a name (a restored backup of another device): the recurring transfer
// used to look its source up by name and judged the funded second "Wallet" by the empty first.
TEST_F(Transfers, TransferActsOnItsOwnAccountNotOnANamesake)
{
    auto emptyWallet = makeAccount("Wallet");
    auto wallet = makeAccount("Wallet");
    IncomeControl().addNewIncomeWithAmount(dec("100"), "Salary", at(2026, 1, 1, 8), "None", "", nullptr, wallet);
    ASSERT_TRUE(context->save().isOk());
    ASSERT_EQ(AccountManager().getAccountForAccountName("Wallet"), emptyWallet);
    AccountTransferControl().addNewRecurringAccTransferFromAccount(wallet, cash, dec("30"), at(2026, 1, 13, 9),
        RepeatType::Daily, std::nullopt, "None", "", false, at(2026, 1, 13, 9));
    ASSERT_TRUE(context->save().isOk());
    pass();
    EXPECT_EQ(joined(rowDates(cash, "Income")), "2026-01-14 09:00, 2026-01-15 09:00");
    EXPECT_EQ(joined(rowDates(wallet, "Expense")), "2026-01-14 09:00, 2026-01-15 09:00");
    EXPECT_TRUE(rowDates(emptyWallet, "Expense").empty());
    EXPECT_TRUE(AccountTransferControl().isAllowAccountTransfer(wallet, dec("40")));
    EXPECT_FALSE(AccountTransferControl().isAllowAccountTransfer(wallet, dec("40.01")));
}

// The template creators that take the caller's row stamps store them and the expired number as
// given; the rest is made as by the plain creators.
TEST_F(Transfers, CreatorsWithGivenStampsKeepThem)
{
    auto transfer = AccountTransferControl().addNewRecurringAccTransferFromAccount(savings, cash, dec("12.5"),
        at(2026, 2, 1, 9), RepeatType::Monthly, at(2026, 6, 1), "1 hour before", "Gym", 1, at(2026, 2, 1, 9),
        "177000000000000", "1770000000");
    auto recurring = RecurringTransactionsControl().addNewRecurringTransWithTransType("Income", dec("900"), "Salary",
        at(2026, 2, 1, 9), RepeatType::Monthly, std::nullopt, "1 day before", "Pay", 0, at(2026, 2, 1, 9),
        "177000000000001", "1770000001", cash);
    ASSERT_TRUE(transfer);
    ASSERT_TRUE(recurring);
    ASSERT_TRUE(context->save().isOk());
    struct Case {
        const char* name;
        std::shared_ptr<data::Object> row;
        const char* unixTimeStamp;
        const char* modifiedTime;
        std::int64_t expired;
        double alarm;
    };
    const Case cases[] = {
        { "transfer", transfer, "177000000000000", "1770000000", 1, -3600 },
        { "income template", recurring, "177000000000001", "1770000001", 0, -86400 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.row->text("unixTimeStamp"), c.unixTimeStamp) << c.name;
        EXPECT_EQ(c.row->text("modifiedTime"), c.modifiedTime) << c.name;
        EXPECT_EQ(c.row->integer("expired"), c.expired) << c.name;
        EXPECT_EQ(c.row->date("startDate"), at(2026, 2, 1, 9)) << c.name;
        EXPECT_FALSE(c.row->text(RowStamps::kIdentityKey).empty()) << c.name;
        auto event = VlxEventKit::sharedManager()->getEventWithIdentifier(c.row->text("notification"));
        ASSERT_TRUE(event) << c.name;
        EXPECT_EQ(event->alarmOffset, c.alarm) << c.name;
    }
    EXPECT_EQ(transfer->object("fromAccount"), savings);
    EXPECT_EQ(recurring->text("category"), "Salary");
}

} // namespace
