#include "RecurringTestSupport.h"
#include "recurring/AccountTransferControl.h"
#include "recurring/AutoTransactionController.h"
#include "recurring/RecurringTemplateEdit.h"
#include "recurring/RecurringTransferEdit.h"
#include "recurring/TransactionEditControl.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/RowStamps.h"
#include "store/VlxEventKit.h"
#include "store/tests/RepeatTypeText.h"

namespace {

using recurringtest::at;
using recurringtest::dec;
using recurringtest::joined;
using recurringtest::RecurringTest;
using recurringtest::text;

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
    ASSERT_TRUE(RecurringTemplateEdit().changeRepeatType(recurring, RepeatType::Weekly).isOk());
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
    ASSERT_TRUE(RecurringTemplateEdit().changeRepeatType(recurring, RepeatType::Weekly).isOk());
    EXPECT_EQ(joined(bookedDates(recurring)), joined(dates));
    ASSERT_TRUE(RecurringTemplateEdit().changeRepeatType(recurring, RepeatType::None).isOk());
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

// Changing the repetition of a past row in the edit popup used to book the past twice: monthly
// from 10 January, the January row made weekly on 14 March gave ten weekly rows beside the old
// February and March ones. The old series' rows up to now stay, and the new series books nothing
// up to the end of the day of the last of them.
TEST_F(TemplateEdit, NewRepetitionOfAPastRowBooksNoDayTheOldSeriesBooked)
{
    struct Case {
        const char* name;
        const char* recurringType;
        base::Date editedDate; // the January row's date after the edit
        const char* rows; // the account's rows up to 16 March after the next pass
    };
    const Case cases[] = {
        { "weekly", "Weekly", at(2026, 1, 10, 9),
            "2026-01-10 09:00, 2026-02-10 09:00, 2026-03-10 09:00, 2026-03-14 09:00" },
        // A later hour would have put the new series' occurrence on the old one's last day.
        { "daily at a later hour", "Daily", at(2026, 1, 10, 11),
            "2026-01-10 11:00, 2026-02-10 09:00, 2026-03-10 09:00, 2026-03-11 11:00, 2026-03-12 11:00, "
            "2026-03-13 11:00, 2026-03-14 11:00, 2026-03-15 11:00, 2026-03-16 11:00" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        account = makeAccount(std::string("Cash ") + c.name);
        base::Clock::set(at(2026, 1, 10, 9));
        auto monthly = booked("Expense", "Monthly", at(2026, 1, 10, 9));
        base::Clock::set(at(2026, 3, 14, 12));
        (void)AccountManager().getAccountList(); // the app brings the totals to the day
        auto january = ExpenseControl().getExpenseFromContext(
            context, data::Predicate::format("recurring = %@ AND date = %@", { monthly, at(2026, 1, 10, 9) }), {});
        ASSERT_EQ(january.size(), 1u);

        TransactionEdit edit;
        edit.amount = dec("50");
        edit.category = "Rent";
        edit.date = c.editedDate;
        edit.comments = "Flat";
        edit.recurringType = storetest::repeatType(c.recurringType);
        ASSERT_TRUE(TransactionEditControl().applyEdit(january.front(), edit).isOk());
        ASSERT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::Done);

        std::string shown;
        for (auto date : rowDates(account, "Expense")) {
            if (date < at(2026, 3, 17))
                shown += (shown.empty() ? "" : ", ") + text(date);
        }
        EXPECT_EQ(shown, c.rows);
        expectTotalsTrue(c.name);
    }
}

// The edit popup of one occurrence, as the history screen applies it: the same values with the
// changes the test makes.
TransactionEdit editOf(const std::shared_ptr<data::Object>& row, const char* recurringType)
{
    TransactionEdit edit;
    edit.amount = row->decimal("amount");
    edit.category = row->text("category");
    edit.date = row->date("date");
    edit.comments = row->text("comments");
    edit.recurringType = storetest::repeatType(recurringType);
    edit.endDate = TransactionEditControl::endDateOf(row);
    edit.notification = TransactionEditControl::reminderTextOf(row);
    return edit;
}

// Changing a row's repetition in the edit popup used to delete its template and make a new one:
// the series lost its identity, so restoring a backup made before brought the old series back
// whole beside the new one. The template stays, re-anchored at the row's date with the new
// repetition (as the recurring screen re-anchors it), and its reminder event follows it.
TEST_F(TemplateEdit, PopupRepetitionReanchorsTheSameTemplate)
{
    base::Clock::set(at(2026, 1, 10, 9));
    auto monthly = booked("Expense", "Monthly", at(2026, 1, 10, 9), std::nullopt, "1 day before");
    base::Clock::set(at(2026, 3, 14, 12));
    (void)AccountManager().getAccountList();
    const std::string identity = monthly->text(RowStamps::kIdentityKey);
    const std::string event = monthly->text("notification");
    ASSERT_NE(event, "None");
    auto march = ExpenseControl().getExpenseFromContext(
        context, data::Predicate::format("recurring = %@ AND date = %@", { monthly, at(2026, 3, 10, 9) }), {});
    ASSERT_EQ(march.size(), 1u);

    ASSERT_TRUE(TransactionEditControl().applyEdit(march.front(), editOf(march.front(), "Weekly")).isOk());
    EXPECT_FALSE(monthly->isDeleted());
    EXPECT_EQ(march.front()->object("recurring"), monthly);
    EXPECT_EQ(monthly->text(RowStamps::kIdentityKey), identity);
    EXPECT_EQ(monthly->text("recurringType"), "Weekly");
    EXPECT_EQ(monthly->date("startDate"), at(2026, 3, 10, 9));
    EXPECT_EQ(countOf("RecurringTransactions"), 1u);
    EXPECT_EQ(monthly->text("notification"), event);
    auto stored = VlxEventKit::sharedManager()->getEventWithIdentifier(event);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->startDate, at(2026, 3, 10, 9));
    EXPECT_EQ(stored->alarmOffset, -86400.0);

    // 10 January and 10 February of the old rule, then every week from 10 March to 29 December.
    ASSERT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::Done);
    auto dates = bookedDates(monthly);
    ASSERT_EQ(dates.size(), 45u) << joined(dates);
    EXPECT_EQ(text(dates[2]), "2026-03-10 09:00");
    EXPECT_EQ(text(dates.back()), "2026-12-29 09:00");
    expectTotalsTrue("weekly");
}

// Shortening the repetition's end in the edit popup used to set only the template's end: a
// monthly expense ended on 15 May kept its rows after it (with their reminders), and its calendar
// rule ran on for twelve years. The rows after the end's day go in the same save, the rule ends
// there, and a later end (Forever here) books on again.
TEST_F(TemplateEdit, PopupEndDropsLaterRowsAndEndsTheEventRule)
{
    base::Clock::set(at(2026, 1, 15, 9));
    auto monthly = booked("Expense", "Monthly", at(2026, 1, 15, 9), std::nullopt, "1 day before");
    base::Clock::set(at(2026, 3, 1, 12));
    (void)AccountManager().getAccountList();
    auto rowOn = [&](base::Date date) {
        auto found = ExpenseControl().getExpenseFromContext(
            context, data::Predicate::format("recurring = %@ AND date = %@", { monthly, date }), {});
        EXPECT_EQ(found.size(), 1u) << text(date);
        return found.empty() ? nullptr : found.front();
    };
    // A July row given a reminder of its own: it goes with its row.
    auto july = rowOn(at(2026, 7, 15, 9));
    ASSERT_TRUE(july);
    auto julyEvent = VlxEventKit::sharedManager()->getNewEventForDefaultStore();
    julyEvent.startDate = julyEvent.endDate = july->date("date");
    julyEvent.title = "Rent";
    ASSERT_TRUE(VlxEventKit::sharedManager()->saveEvent(julyEvent, services::EventSpan::ThisEvent));
    july->setValue("notification", julyEvent.identifier);
    ASSERT_TRUE(context->save().isOk());

    auto edit = editOf(rowOn(at(2026, 2, 15, 9)), "Monthly");
    ASSERT_EQ(edit.notification, "1 day before");
    edit.endDate = at(2026, 5, 15);
    ASSERT_TRUE(TransactionEditControl().applyEdit(rowOn(at(2026, 2, 15, 9)), edit).isOk());
    const char* untilMay = "2026-01-15 09:00, 2026-02-15 09:00, 2026-03-15 09:00, 2026-04-15 09:00, 2026-05-15 09:00";
    EXPECT_EQ(joined(bookedDates(monthly)), untilMay);
    EXPECT_FALSE(VlxEventKit::sharedManager()->getEventWithIdentifier(julyEvent.identifier));
    auto event = VlxEventKit::sharedManager()->getEventWithIdentifier(monthly->text("notification"));
    ASSERT_TRUE(event);
    ASSERT_TRUE(event->recurrence);
    EXPECT_EQ(event->recurrence->until, at(2026, 5, 15));
    EXPECT_EQ(event->alarmOffset, -86400.0);
    expectTotalsTrue("shortened");
    ASSERT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::Done);
    EXPECT_EQ(joined(bookedDates(monthly)), untilMay);

    edit = editOf(rowOn(at(2026, 2, 15, 9)), "Monthly");
    edit.endDate.reset();
    ASSERT_TRUE(TransactionEditControl().applyEdit(rowOn(at(2026, 2, 15, 9)), edit).isOk());
    ASSERT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::Done);
    EXPECT_EQ(bookedDates(monthly).size(), 12u) << joined(bookedDates(monthly));
    event = VlxEventKit::sharedManager()->getEventWithIdentifier(monthly->text("notification"));
    ASSERT_TRUE(event && event->recurrence && event->recurrence->until);
    EXPECT_GT(*event->recurrence->until, at(2037, 1, 1));
    expectTotalsTrue("forever again");
}

// Editing one occurrence used to rename the whole series' reminder: one rent row changed to
// Travel left the template "Rent" and its calendar event "Travel". The event follows the template.
TEST_F(TemplateEdit, EditingOneOccurrenceLeavesTheSeriesReminderAlone)
{
    base::Clock::set(at(2026, 1, 15, 9));
    auto monthly = booked("Expense", "Monthly", at(2026, 1, 15, 9), std::nullopt, "1 day before");
    base::Clock::set(at(2026, 3, 1, 12));
    auto rows = ExpenseControl().getExpenseFromContext(
        context, data::Predicate::format("recurring = %@ AND date = %@", { monthly, at(2026, 2, 15, 9) }), {});
    ASSERT_EQ(rows.size(), 1u);
    makeCategory("ExpenseCategory", "Travel");
    auto edit = editOf(rows.front(), "Monthly");
    edit.category = "Travel";
    edit.comments = "Train";
    edit.notification = "2 hours before";
    ASSERT_TRUE(TransactionEditControl().applyEdit(rows.front(), edit).isOk());

    EXPECT_EQ(rows.front()->text("category"), "Travel");
    EXPECT_EQ(monthly->text("category"), "Rent");
    auto event = VlxEventKit::sharedManager()->getEventWithIdentifier(monthly->text("notification"));
    ASSERT_TRUE(event);
    EXPECT_EQ(event->title, "Rent");
    EXPECT_EQ(event->notes, "Flat- by Tallibo");
    EXPECT_EQ(event->startDate, at(2026, 1, 15, 9));
    // The reminder's offset is the series' one, and the popup sets it.
    EXPECT_EQ(event->alarmOffset, -7200.0);
}

TEST_F(TemplateEdit, TransferEditsReanchorAndDeleteTakesTheEvent)
{
    auto bank = makeAccount("Bank");
    base::Clock::set(at(2026, 1, 5, 10));
    // Money in the source account, so that every occurrence may be booked.
    ASSERT_TRUE(IncomeControl().addNewIncomeWithAmount(
        dec("1000"), "Salary", at(2026, 1, 1), "None", "", "1", "1", nullptr, account));
    auto transfer = AccountTransferControl().addNewRecurringAccTransferFromAccount(account, bank, dec("100"),
        at(2026, 1, 5, 10), RepeatType::Monthly, std::nullopt, "1 day before", "Rent", false, at(2026, 1, 5, 10));
    ASSERT_TRUE(transfer);
    ASSERT_TRUE(context->save().isOk());
    auto event = transfer->text("notification");
    ASSERT_TRUE(VlxEventKit::sharedManager()->getEventWithIdentifier(event));

    base::Clock::set(at(2026, 3, 3, 12));
    ASSERT_TRUE(RecurringTransferEdit()
                    .update(transfer, [](RecurringAccountTransfer& row) { row.setValue("amount", dec("120")); })
                    .isOk());
    EXPECT_FALSE(context->hasChanges());
    ASSERT_TRUE(RecurringTransferEdit().changeRepeatType(transfer, RepeatType::Weekly).isOk());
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
        at(2026, 1, 5, 10), RepeatType::Monthly, std::nullopt, "None", "Rent", false, at(2026, 1, 5, 10));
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
