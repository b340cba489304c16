#include "RecurringTestSupport.h"

#include "recurring/RecurringTemplateEdit.h"
#include "recurring/RecurringTransferEdit.h"
#include "recurring/AccountTransferControl.h"
#include "recurring/AutoTransactionController.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"

namespace {

using namespace recurringtest;

// Templates booked the way the app books them: the creator books the first occurrence, the
// account's pass books ahead to the end of the financial year (1 January 2027).
class TemplateEdit : public RecurringTest {
protected:
    void SetUp() override
    {
        RecurringTest::SetUp();
        account = makeAccount("Cash", 1);
    }

    std::shared_ptr<RecurringTransactions> booked(const char* type, const char* recurringType, base::Date start,
        std::optional<base::Date> endDate = std::nullopt, const char* notification = "None")
    {
        auto recurring = makeTemplate(account, type, recurringType, start, endDate, "50", notification);
        auto first = std::string(type) == "Income" ? IncomeControl().addNewIncomeWithAmount(
                         dec("50"), "Rent", start, notification, "Flat", "1", "1", recurring, account)
                                                   : ExpenseControl().addNewExpenseWithAmount(dec("50"), "Rent", start,
                                                       notification, "Flat", "1", "1", recurring, account);
        EXPECT_TRUE(first);
        EXPECT_TRUE(context->save().isOk());
        EXPECT_EQ(RecurringTransactionsControl().updateRecurringTransForAccount(account), RecurringPassResult::Done);
        return recurring;
    }

    // "date amount" of each generated row, oldest first.
    std::string rows(const std::shared_ptr<RecurringTransactions>& recurring, const char* entity = "Expense")
    {
        data::FetchRequest request { entity };
        request.setPredicate(data::Predicate::format("recurring = %@", { recurring }));
        request.setSortDescriptors({ { "date", true } });
        base::Status error;
        std::string out;
        for (const auto& row : context->executeFetchEx(request, error))
            out += (out.empty() ? "" : ", ") + text(row->date("date")) + " " + row->decimal("amount").toString();
        return out;
    }

    // The cached total must be what the rows say: the sum of the rows dated before tomorrow.
    void expectTotalsTrue(const char* name)
    {
        EXPECT_EQ(account->decimal("totalExpense"), ExpenseControl().getExpenseTotalForAccount(account)) << name;
        EXPECT_EQ(account->decimal("totalIncome"), IncomeControl().getIncomeTotalForAccount(account)) << name;
        EXPECT_FALSE(context->hasChanges()) << name;
    }

    std::shared_ptr<AccountRecord> account;
};

// Editing what occurrences carry used to move the series to the moment of the edit: a monthly
// expense on the 20th edited on the 10th went on from the 10th, and the 20th's row was dropped.
TEST_F(TemplateEdit, ChangedValuesKeepTheScheduleAndReplaceOnlyTheRowsAfterNow)
{
    struct Case {
        const char* name;
        const char* recurringType;
        base::Date start;
        base::Date now;
    };
    const Case cases[] = {
        { "monthly on the 20th", "Monthly", at(2026, 1, 20, 9), at(2026, 3, 10, 12) },
        { "clamped month ends", "Monthly", at(2026, 1, 31, 9), at(2026, 3, 2, 12) },
        { "half months at midnight", "Bi-Monthly", at(2026, 1, 1), at(2026, 2, 20, 8) },
        { "later today", "Daily", at(2026, 3, 1, 18), at(2026, 3, 10, 12) },
    };
    for (const auto& c : cases) {
        base::Clock::set(c.start);
        auto recurring = booked("Expense", c.recurringType, c.start);
        base::Clock::set(c.now);
        (void)AccountManager().getAccountList(); // the app brings the totals to the day
        auto dates = bookedDates(recurring);
        auto last = recurring->date("lastReccurDate");
        RecurringTemplateEdit::Values values;
        values.amount = dec("75.25");
        values.comments = "New flat";
        ASSERT_TRUE(RecurringTemplateEdit().updateValues(recurring, values).isOk()) << c.name;
        EXPECT_EQ(joined(bookedDates(recurring)), joined(dates)) << c.name;
        EXPECT_EQ(recurring->date("lastReccurDate"), last) << c.name;
        data::FetchRequest request { "Expense" };
        request.setPredicate(data::Predicate::format("recurring = %@", { recurring }));
        base::Status error;
        for (const auto& row : context->executeFetchEx(request, error)) {
            bool future = row->date("date") > c.now;
            EXPECT_EQ(row->decimal("amount"), dec(future ? "75.25" : "50")) << c.name << " " << text(row->date("date"));
            EXPECT_EQ(row->text("comments"), future ? "New flat" : "Flat") << c.name;
        }
        expectTotalsTrue(c.name);
        // The next pass finds the schedule complete.
        ASSERT_EQ(RecurringTransactionsControl().updateRecurringTransForAccount(account), RecurringPassResult::Done);
        EXPECT_EQ(joined(bookedDates(recurring)), joined(dates)) << c.name;
        context->deleteObject(recurring);
        ASSERT_TRUE(context->save().isOk());
    }
}

TEST_F(TemplateEdit, NewRepetitionRunsFromTheNextOccurrenceAfterNow)
{
    base::Clock::set(at(2026, 1, 20, 9));
    auto recurring = booked("Expense", "Monthly", at(2026, 1, 20, 9), std::nullopt, "1 day before");
    base::Clock::set(at(2026, 3, 10, 12));
    (void)AccountManager().getAccountList();
    auto eventBefore = recurring->text("notification");
    ASSERT_TRUE(RecurringTemplateEdit().changeRepeatType(recurring, "Weekly").isOk());
    EXPECT_EQ(text(recurring->date("startDate")), "2026-03-20 09:00");
    auto dates = bookedDates(recurring);
    ASSERT_GE(dates.size(), 5u);
    EXPECT_EQ(joined({ dates.begin(), dates.begin() + 5 }),
        "2026-01-20 09:00, 2026-02-20 09:00, 2026-03-20 09:00, 2026-03-27 09:00, 2026-04-03 09:00");
    EXPECT_EQ(text(dates.back()), "2026-12-25 09:00");
    EXPECT_EQ(recurring->date("lastReccurDate"), dates.back());
    // The calendar event follows the new rule.
    EXPECT_NE(recurring->text("notification"), eventBefore);
    auto event = VlxEventKit::sharedManager()->getEventWithIdentifier(recurring->text("notification"));
    ASSERT_TRUE(event);
    EXPECT_EQ(text(event->startDate), "2026-03-20 09:00");
    EXPECT_FALSE(VlxEventKit::sharedManager()->getEventWithIdentifier(eventBefore));
    expectTotalsTrue("weekly");

    // The same type again changes nothing; "None" ends the series after now.
    ASSERT_TRUE(RecurringTemplateEdit().changeRepeatType(recurring, "Weekly").isOk());
    EXPECT_EQ(joined(bookedDates(recurring)), joined(dates));
    ASSERT_TRUE(RecurringTemplateEdit().changeRepeatType(recurring, "None").isOk());
    EXPECT_EQ(joined(bookedDates(recurring)), "2026-01-20 09:00, 2026-02-20 09:00");
    expectTotalsTrue("none");
}

TEST_F(TemplateEdit, EndDateDropsWhatFollowsItsDayAndForeverDropsNothing)
{
    struct Case {
        const char* name;
        std::optional<base::Date> endDate;
        const char* last; // the last booked row afterwards
        std::int64_t expired;
    };
    const Case cases[] = {
        { "past end", at(2026, 2, 25, 8), "2026-02-20 09:00", 1 },
        { "end on an occurrence's day, before its time", at(2026, 5, 20, 8), "2026-05-20 09:00", 0 },
        { "forever", std::nullopt, "2026-12-20 09:00", 0 },
    };
    for (const auto& c : cases) {
        base::Clock::set(at(2026, 1, 20, 9));
        auto recurring = booked("Income", "Monthly", at(2026, 1, 20, 9), at(2026, 1, 31));
        EXPECT_EQ(recurring->integer("expired"), 0) << c.name;
        base::Clock::set(at(2026, 3, 10, 12));
        (void)AccountManager().getAccountList();
        ASSERT_EQ(RecurringTransactionsControl().updateRecurringTransForAccount(account), RecurringPassResult::Done);
        ASSERT_EQ(recurring->integer("expired"), 1) << c.name;
        // From an ended template (booked to its end in January) to the new end.
        ASSERT_TRUE(RecurringTemplateEdit().changeEndDate(recurring, c.endDate).isOk()) << c.name;
        auto dates = bookedDates(recurring, "Income");
        ASSERT_FALSE(dates.empty()) << c.name;
        EXPECT_EQ(text(dates.front()), "2026-01-20 09:00") << c.name;
        EXPECT_EQ(text(dates.back()), c.last) << c.name;
        EXPECT_EQ(recurring->date("lastReccurDate"), dates.back()) << c.name;
        EXPECT_EQ(recurring->integer("expired"), c.expired) << c.name;
        expectTotalsTrue(c.name);

        // Moving the end earlier again drops the rows after the new end's day.
        ASSERT_TRUE(RecurringTemplateEdit().changeEndDate(recurring, at(2026, 1, 25)).isOk()) << c.name;
        EXPECT_EQ(joined(bookedDates(recurring, "Income")), "2026-01-20 09:00") << c.name;
        EXPECT_EQ(text(recurring->date("lastReccurDate")), "2026-01-20 09:00") << c.name;
        EXPECT_EQ(recurring->integer("expired"), 1) << c.name;
        expectTotalsTrue(c.name);
        context->deleteObject(recurring);
        ASSERT_TRUE(context->save().isOk());
    }
}

TEST_F(TemplateEdit, TransferEditsReanchorAndDeleteTakesTheEvent)
{
    auto bank = makeAccount("Bank");
    base::Clock::set(at(2026, 1, 5, 10));
    // Money in the source account, so that every occurrence may be booked.
    ASSERT_TRUE(IncomeControl().addNewIncomeWithAmount(
        dec("1000"), "Salary", at(2026, 1, 1), "None", "", "1", "1", nullptr, account));
    auto transfer = AccountTransferControl().addNewRecurringAccTransferFromAccount(account, bank, dec("100"),
        at(2026, 1, 5, 10), "Monthly", std::nullopt, "1 day before", "Rent", false, at(2026, 1, 5, 10));
    ASSERT_TRUE(transfer);
    ASSERT_TRUE(context->save().isOk());
    auto event = transfer->text("notification");
    ASSERT_TRUE(VlxEventKit::sharedManager()->getEventWithIdentifier(event));

    base::Clock::set(at(2026, 3, 3, 12));
    ASSERT_TRUE(RecurringTransferEdit()
                    .update(transfer, [](RecurringAccountTransfer& row) { row.setValue("amount", dec("120")); })
                    .isOk());
    EXPECT_FALSE(context->hasChanges());
    ASSERT_TRUE(RecurringTransferEdit().changeRepeatType(transfer, "Weekly").isOk());
    EXPECT_EQ(text(transfer->date("startDate")), "2026-03-05 10:00");
    EXPECT_EQ(text(transfer->date("lastRecurringDate")), "2026-03-03 12:00");
    ASSERT_TRUE(RecurringTransferEdit().changeStartDate(transfer, at(2026, 3, 4, 9)).isOk());
    EXPECT_FALSE(context->hasChanges());

    // The catch-up books the re-anchored series from its start, with the new amount.
    base::Clock::set(at(2026, 3, 12, 12));
    ASSERT_EQ(AccountTransferControl().updateRecurring({ transfer }), RecurringPassResult::Done);
    EXPECT_EQ(joined(rowDates(bank, "Income")), "2026-03-04 09:00, 2026-03-11 09:00");

    ASSERT_TRUE(RecurringTransferEdit().deleteTransfer(transfer).isOk());
    EXPECT_FALSE(context->hasChanges());
    EXPECT_TRUE(transfer->isDeleted());
    EXPECT_FALSE(VlxEventKit::sharedManager()->getEventWithIdentifier(event));
    // Its booked rows stay.
    EXPECT_EQ(rowDates(account, "Expense").size(), 2u);
}

// An edit of a template or transfer that is gone is refused and changes nothing in the store.
TEST_F(TemplateEdit, EditsOfDeletedOrMissingRowsAreRefused)
{
    auto bank = makeAccount("Bank");
    auto recurring = booked("Expense", "Monthly", at(2026, 1, 20, 9));
    auto transfer = AccountTransferControl().addNewRecurringAccTransferFromAccount(account, bank, dec("100"),
        at(2026, 1, 5, 10), "Monthly", std::nullopt, "None", "Rent", false, at(2026, 1, 5, 10));
    ASSERT_TRUE(transfer);
    ASSERT_TRUE(context->save().isOk());
    ASSERT_TRUE(AutoTransactionController().deleteRecurrTransaction(recurring).isOk());
    ASSERT_TRUE(RecurringTransferEdit().deleteTransfer(transfer).isOk());

    RecurringTemplateEdit::Values values;
    values.amount = dec("75");
    const auto setAmount = [](RecurringAccountTransfer& row) { row.setValue("amount", dec("75")); };
    struct Case {
        const char* name;
        base::Status status;
        const char* message;
    };
    const Case cases[] = {
        { "deleted template", RecurringTemplateEdit().updateValues(recurring, values), "The template was deleted" },
        { "no template", RecurringTemplateEdit().changeEndDate(nullptr, std::nullopt), "The template has no store" },
        { "deleted transfer", RecurringTransferEdit().update(transfer, setAmount), "The transfer was deleted" },
        { "no transfer", RecurringTransferEdit().update(nullptr, setAmount), "The transfer has no store" },
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.status.isOk()) << c.name;
        EXPECT_EQ(c.status.message(), c.message) << c.name;
    }
    EXPECT_FALSE(context->hasChanges());
}

} // namespace
