#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "platform/base/Paths.h"

#include "RecurringTestSupport.h"
#include "recurring/AutoTransactionController.h"
#include "recurring/RecurringExpenseControl.h"
#include "recurring/RecurringIncomeControl.h"
#include "recurring/TransactionEditControl.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/tests/RepeatTypeText.h"

namespace {

using recurringtest::at;
using recurringtest::dec;
using recurringtest::joined;
using recurringtest::RecurringTest;
using recurringtest::text;

class Generator : public RecurringTest {
protected:
    void SetUp() override
    {
        RecurringTest::SetUp();
        account = makeAccount("Cash", 1);
    }

    // Runs the account's pass and checks it ran to the end.
    void pass()
    {
        ASSERT_EQ(RecurringTransactionsControl().updateRecurringTransForAccount(account), RecurringPassResult::Done);
    }

    std::shared_ptr<AccountRecord> account;
};

// Now is Thursday 15 January 2026 12:00; the financial year (January to December) ends at
// 1 January 2027 00:00.
TEST_F(Generator, LimitTable)
{
    struct Case {
        const char* name;
        const char* recurringType;
        base::Date start;
        std::optional<base::Date> endDate;
        std::string expected; // the booked dates after the start
        std::int64_t expired;
    };
    const Case cases[] = {
        { "no end date: up to the year's end", "Monthly", at(2026, 9, 10, 10), std::nullopt,
            "2026-10-10 10:00, 2026-11-10 10:00, 2026-12-10 10:00", 0 },
        { "end date before now: its whole day, then expired", "Daily", at(2026, 1, 9, 20), at(2026, 1, 12, 8),
            "2026-01-10 20:00, 2026-01-11 20:00, 2026-01-12 20:00", 1 },
        { "end date between now and the year's end: its whole day", "Daily", at(2026, 3, 7, 20), at(2026, 3, 10, 8),
            "2026-03-08 20:00, 2026-03-09 20:00, 2026-03-10 20:00", 0 },
        { "end date after the year's end: the year's end itself is booked", "Bi-Monthly", at(2026, 12, 1),
            at(2027, 6, 1), "2026-12-15 00:00, 2027-01-01 00:00", 0 },
    };
    for (const auto& c : cases) {
        auto recurring = makeTemplate(account, "Expense", c.recurringType, c.start, c.endDate);
        pass();
        EXPECT_EQ(joined(bookedDates(recurring)), c.expected) << c.name;
        EXPECT_EQ(recurring->integer("expired"), c.expired) << c.name;
        auto booked = bookedDates(recurring);
        ASSERT_FALSE(booked.empty()) << c.name;
        EXPECT_EQ(recurring->date("lastReccurDate"), booked.back()) << c.name;
        EXPECT_FALSE(context->hasChanges()) << c.name;
        // A second pass finds nothing more to book.
        pass();
        EXPECT_EQ(bookedDates(recurring).size(), booked.size()) << c.name;
        context->deleteObject(recurring);
        ASSERT_TRUE(context->save().isOk());
    }
}

TEST_F(Generator, WeeklyExpenseBooksEveryWeekToTheYearsEndAndCountsOnlyThePast)
{
    // Started Monday 5 January at 09:00; that first occurrence belongs to the creator.
    auto recurring
        = makeTemplate(account, "Expense", "Weekly", at(2026, 1, 5, 9), std::nullopt, "12.50", "1 day before");
    auto eventsBefore = calendar->events().size();
    pass();
    auto booked = bookedDates(recurring);
    ASSERT_EQ(booked.size(), 51u);
    EXPECT_EQ(text(booked.front()), "2026-01-12 09:00");
    EXPECT_EQ(text(booked.back()), "2026-12-28 09:00");
    // Only the 12 January occurrence lies before now.
    EXPECT_EQ(account->decimal("totalExpense"), dec("12.50"));
    EXPECT_EQ(ExpenseControl().getExpenseTotalForAccount(account), dec("12.50"));
    // The occurrences carry no reminder of their own: the template's repeating event is theirs.
    for (const auto& row : recurring->objects("expense"))
        EXPECT_EQ(row->text("notification"), "None");
    EXPECT_EQ(calendar->events().size(), eventsBefore);
}

TEST_F(Generator, IncomeTemplatesBookIncomes)
{
    auto recurring = makeTemplate(account, "Income", "Monthly", at(2025, 11, 20, 8), std::nullopt, "1000");
    pass();
    auto booked = bookedDates(recurring, "Income");
    ASSERT_EQ(booked.size(), 13u);
    EXPECT_EQ(text(booked.front()), "2025-12-20 08:00");
    EXPECT_EQ(account->decimal("totalIncome"), dec("1000"));
    EXPECT_TRUE(bookedDates(recurring, "Expense").empty());
}

TEST_F(Generator, SkippedTemplates)
{
    struct Case {
        const char* name;
        const char* recurringType;
        bool expired;
    };
    const Case cases[] = {
        { "None books nothing", "None", false },
        { "unknown text books nothing", "Every other day", false },
        { "expired is skipped even with a future end", "Daily", true },
    };
    for (const auto& c : cases) {
        auto recurring = makeTemplate(account, "Expense", c.recurringType, at(2026, 1, 1, 9), at(2026, 6, 1));
        recurring->setValue("expired", c.expired ? 1 : 0);
        ASSERT_TRUE(context->save().isOk());
        pass();
        EXPECT_TRUE(bookedDates(recurring).empty()) << c.name;
        EXPECT_EQ(recurring->date("lastReccurDate"), at(2026, 1, 1, 9)) << c.name;
        EXPECT_EQ(recurring->integer("expired"), c.expired ? 1 : 0) << c.name;
    }
}

TEST_F(Generator, TemplateWithoutReminderValueGetsNone)
{
    auto recurring = makeTemplate(account, "Expense", "None", at(2026, 1, 1, 9));
    recurring->setValue("notification", data::Value());
    ASSERT_TRUE(context->save().isOk());
    pass();
    EXPECT_EQ(recurring->text("notification"), "None");
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(Generator, CallersLimitVariant)
{
    auto open = makeTemplate(account, "Expense", "Daily", at(2026, 1, 10, 9));
    auto ending = makeTemplate(account, "Expense", "Daily", at(2026, 1, 10, 9), at(2026, 1, 18, 12));
    ASSERT_EQ(RecurringExpenseControl().updateRecurringExpense({ open, ending }, at(2026, 1, 20, 9)),
        RecurringPassResult::Done);
    EXPECT_EQ(text(bookedDates(open).back()), "2026-01-20 09:00");
    // The end date itself is the limit here, not the end of its day.
    EXPECT_EQ(text(bookedDates(ending).back()), "2026-01-18 09:00");
}

TEST_F(Generator, CatchUpKeepsTheWallClockTimeAcrossDaylightSaving)
{
    base::testing::setTimeZone("Europe/London");
    base::Clock::set(at(2026, 4, 5, 12));
    auto recurring = makeTemplate(account, "Expense", "Daily", at(2026, 3, 20, 9), at(2026, 4, 3));
    pass();
    auto booked = bookedDates(recurring);
    ASSERT_EQ(booked.size(), 14u);
    for (auto date : booked)
        EXPECT_EQ(text(date).substr(11), "09:00") << text(date);
}

TEST_F(Generator, DeletingATemplateRemovesItsFutureRowsAndKeepsBalancesTrue)
{
    // Daily at 18:00: today's 18:00 row lies after now but counts in today's balance.
    auto recurring = makeTemplate(account, "Expense", "Daily", at(2026, 1, 12, 18), std::nullopt, "5");
    pass();
    EXPECT_EQ(account->decimal("totalExpense"), dec("15")); // the 13th, the 14th and later today
    ASSERT_TRUE(AutoTransactionController().deleteRecurrTransaction(recurring).isOk());
    EXPECT_EQ(text(rowDates(account, "Expense").back()), "2026-01-14 18:00");
    EXPECT_EQ(account->decimal("totalExpense"), ExpenseControl().getExpenseTotalForAccount(account));
    EXPECT_EQ(account->decimal("totalExpense"), dec("10"));
    EXPECT_EQ(countOf("RecurringTransactions"), 0u);
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(Generator, DeletingAnExpiredTemplateKeepsItsRows)
{
    auto recurring = makeTemplate(account, "Expense", "Daily", at(2026, 1, 10, 9), at(2026, 1, 12));
    pass();
    ASSERT_EQ(recurring->integer("expired"), 1);
    auto rows = bookedDates(recurring).size();
    ASSERT_TRUE(AutoTransactionController().deleteRecurrTransaction(recurring).isOk());
    EXPECT_EQ(rowDates(account, "Expense").size(), rows);
}

TEST_F(Generator, DeletingGeneratedRowsAfterADateKeepsTheRowAtIt)
{
    auto recurring = makeTemplate(account, "Expense", "Daily", at(2026, 6, 8, 0));
    pass();
    ASSERT_TRUE(RecurringExpenseControl().deleteExpenseForRecurring(recurring, at(2026, 6, 10)).isOk());
    EXPECT_EQ(text(bookedDates(recurring).back()), "2026-06-10 00:00");
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(Generator, PurgesMoveTheSeriesBackAndKeepBalancesTrue)
{
    auto income = makeTemplate(account, "Income", "Daily", at(2026, 1, 13, 18), std::nullopt, "3");
    auto expense = makeTemplate(account, "Expense", "Monthly", at(2025, 12, 20, 9), std::nullopt, "7");
    pass();
    ASSERT_TRUE(AutoTransactionController().deleteRecurringIncomeExpenseForRestoreAfterCurrentDate().isOk());
    EXPECT_FALSE(context->hasChanges());
    // Rows dated after now are gone and the series restart from today 00:00.
    EXPECT_EQ(joined(bookedDates(income, "Income")), "2026-01-14 18:00");
    EXPECT_TRUE(bookedDates(expense).empty());
    EXPECT_EQ(expense->date("lastReccurDate"), at(2026, 1, 15));
    EXPECT_EQ(income->date("lastReccurDate"), at(2026, 1, 15));
    EXPECT_EQ(account->decimal("totalIncome"), IncomeControl().getIncomeTotalForAccount(account));
    EXPECT_EQ(account->decimal("totalExpense"), ExpenseControl().getExpenseTotalForAccount(account));
    // The next pass books the purged occurrences again, on the days and at the times of their
    // series (it used to restart each series at 00:00 of the purge day and step from there).
    pass();
    EXPECT_EQ(text(bookedDates(income, "Income")[1]), "2026-01-15 18:00");
    EXPECT_EQ(text(bookedDates(income, "Income")[2]), "2026-01-16 18:00");
    EXPECT_EQ(text(bookedDates(expense).front()), "2026-01-20 09:00");
}

TEST_F(Generator, PurgeAfterTheFinancialYearFollowsThePreference)
{
    // In May with the April-to-March year the series reach 1 April 2027; switching to the
    // calendar year and purging cuts them at 1 January 2027.
    base::Clock::set(at(2026, 5, 10, 12));
    base::Defaults::standard().setBool(true, "FinancialYearStatus");
    auto recurring = makeTemplate(account, "Expense", "Monthly", at(2026, 5, 1), std::nullopt, "4");
    pass();
    EXPECT_EQ(text(bookedDates(recurring).back()), "2027-04-01 00:00");
    base::Defaults::standard().setBool(false, "FinancialYearStatus");
    ASSERT_TRUE(AutoTransactionController().deleteRecurringIncomeExpenseAfterCurrentFinancialYear().isOk());
    EXPECT_EQ(text(bookedDates(recurring).back()), "2027-01-01 00:00");
    EXPECT_EQ(recurring->date("lastReccurDate"), at(2027, 1, 1));
    EXPECT_FALSE(context->hasChanges());
}

// Turning the April-to-March year on booked a daily series to 31 March of next year, and turning
// it off left those rows: the pass takes back what lies past the year the setting gives now, with
// its share of the totals, and books it again when the setting gives the later end again.
TEST_F(Generator, PassFollowsTheFinancialYearSettingBothWays)
{
    base::Clock::set(at(2026, 12, 10, 12));
    auto income = makeTemplate(account, "Income", "Daily", at(2026, 12, 1, 9), std::nullopt, "2");
    auto expense = makeTemplate(account, "Expense", "Weekly", at(2026, 12, 3, 9), std::nullopt, "5");
    struct Step {
        bool aprilToMarch;
        const char* lastIncome;
        std::size_t incomes;
        const char* lastExpense;
    };
    const Step steps[] = {
        { false, "2026-12-31 09:00", 30, "2026-12-31 09:00" },
        { true, "2027-03-31 09:00", 120, "2027-03-25 09:00" },
        { false, "2026-12-31 09:00", 30, "2026-12-31 09:00" },
        { true, "2027-03-31 09:00", 120, "2027-03-25 09:00" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.aprilToMarch ? "April to March" : "January to December");
        base::Defaults::standard().setBool(step.aprilToMarch, "FinancialYearStatus");
        pass();
        auto incomes = bookedDates(income, "Income");
        ASSERT_EQ(incomes.size(), step.incomes);
        EXPECT_EQ(text(incomes.back()), step.lastIncome);
        EXPECT_EQ(text(bookedDates(expense).back()), step.lastExpense);
        EXPECT_EQ(account->decimal("totalIncome"), IncomeControl().getIncomeTotalForAccount(account));
        EXPECT_EQ(account->decimal("totalExpense"), ExpenseControl().getExpenseTotalForAccount(account));
        EXPECT_FALSE(context->hasChanges());
    }
    base::Defaults::standard().setBool(false, "FinancialYearStatus");
}

namespace {

    // What the log holds so far.
    std::string logText()
    {
        std::ifstream in(base::Paths::logs() / "tallibo.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The template's row on `date`; nothing when there is none.
    std::shared_ptr<data::Object> rowOn(const std::shared_ptr<RecurringTransactions>& recurring, base::Date date)
    {
        for (const auto& row : recurring->objects("expense")) {
            if (!row->isDeleted() && row->date("date") == date)
                return row;
        }
        return nullptr;
    }

    // The row edited as the edit form does it, keeping its repetition.
    void editRow(const std::shared_ptr<data::Object>& row, const std::function<void(TransactionEdit&)>& change)
    {
        TransactionEdit edit;
        edit.amount = row->decimal("amount");
        edit.category = row->text("category");
        edit.date = row->date("date");
        edit.comments = row->text("comments");
        edit.recurringType
            = RepeatType::fromText(row->object("recurring")->text("recurringType")).value_or(RepeatType::None);
        change(edit);
        ASSERT_TRUE(TransactionEditControl().applyEdit(row, edit).isOk());
    }

    // Whether two of the dates are one.
    bool hasTwice(const std::vector<base::Date>& dates)
    {
        return std::set<base::Date>(dates.begin(), dates.end()).size() != dates.size();
    }

} // namespace

// Used to go wrong: a clock 30 days ahead across the year's end booked a daily series through
// 31 December of next year; with the clock right again, the pass took those rows for rows of a
// changed financial-year setting and deleted them all, one the user had edited among them, and
// the log said nothing. Under an unchanged setting they stay, and the log says why.
TEST_F(Generator, ACorrectedClockKeepsWhatItBookedAhead)
{
    auto expense = makeTemplate(account, "Expense", "Daily", at(2026, 12, 1, 9));
    base::Clock::set(at(2027, 1, 9, 12)); // 30 days ahead of 10 December 2026
    pass();
    const auto booked = bookedDates(expense);
    ASSERT_EQ(text(booked.back()), "2027-12-31 09:00");
    base::Clock::set(at(2027, 1, 9, 12, 5));
    auto edited = rowOn(expense, at(2027, 6, 1, 9));
    ASSERT_TRUE(edited);
    editRow(edited, [](TransactionEdit& edit) { edit.amount = dec("99"); });

    base::Clock::set(at(2026, 12, 10, 12));
    pass();
    EXPECT_EQ(bookedDates(expense), booked) << "next year's rows stay";
    EXPECT_FALSE(edited->isDeleted());
    EXPECT_EQ(edited->decimal("amount"), dec("99"));
    EXPECT_EQ(text(expense->date("lastReccurDate")), "2027-12-31 09:00");
    EXPECT_NE(logText().find("booked past the end of the financial year (2027-01-01 00:00) under the same "
                             "financial-year setting"),
        std::string::npos)
        << logText();
}

// Turning the April-to-March year off takes back what was booked past the new year's end, each
// template's loss in the log, but never a row the user edited: those stay, and so do the rows
// before them, and the series books on after them without booking one twice.
TEST_F(Generator, ASettingChangeTakesBackWhatItBookedButNoEditedRow)
{
    base::Clock::set(at(2026, 5, 10, 12));
    base::Defaults::standard().setBool(true, "FinancialYearStatus");
    struct Case {
        const char* name;
        std::function<void(const std::shared_ptr<data::Object>&)> edit; // of the row on 1 February 2027
        const char* last; // the last row after the change
        const char* bookedUpTo; // the template's lastReccurDate then
    };
    auto edited = [](std::function<void(TransactionEdit&)> change) {
        return [change](const std::shared_ptr<data::Object>& row) { editRow(row, change); };
    };
    const Case cases[] = {
        { "not edited", nullptr, "2026-12-28 09:00", "2027-01-01 00:00" },
        { "amount", edited([](TransactionEdit& edit) { edit.amount = dec("99"); }), "2027-02-01 09:00",
            "2027-02-01 09:00" },
        { "comment", edited([](TransactionEdit& edit) { edit.comments = "paid in cash"; }), "2027-02-01 09:00",
            "2027-02-01 09:00" },
        { "time", edited([](TransactionEdit& edit) { edit.date = at(2027, 2, 1, 15); }), "2027-02-01 15:00",
            "2027-02-01 09:00" },
        { "saved as it was", edited([](TransactionEdit&) {}), "2027-02-01 09:00", "2027-02-01 09:00" },
        // As an edit made before edits were stamped left it.
        { "amount, unstamped",
            [&](const std::shared_ptr<data::Object>& row) {
                row->setValue("amount", dec("99"));
                ASSERT_TRUE(context->save().isOk());
            },
            "2027-02-01 09:00", "2027-02-01 09:00" },
    };
    std::vector<std::shared_ptr<RecurringTransactions>> templates;
    for (const auto& c : cases) {
        (void)c;
        templates.push_back(makeTemplate(account, "Expense", "Weekly", at(2026, 5, 4, 9))); // Mondays
    }
    pass();
    base::Clock::set(at(2026, 5, 10, 12, 5));
    for (std::size_t i = 0; i < templates.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(text(bookedDates(templates[i]).back()), "2027-03-29 09:00");
        if (cases[i].edit) {
            auto row = rowOn(templates[i], at(2027, 2, 1, 9));
            ASSERT_TRUE(row);
            cases[i].edit(row);
        }
    }

    base::Defaults::standard().setBool(false, "FinancialYearStatus");
    pass();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(text(bookedDates(templates[i]).back()), cases[i].last);
        EXPECT_EQ(text(templates[i]->date("lastReccurDate")), cases[i].bookedUpTo);
    }
    EXPECT_EQ(account->decimal("totalExpense"), ExpenseControl().getExpenseTotalForAccount(account));
    const auto log = logText();
    EXPECT_NE(log.find("13 removed, dated 2027-01-04 09:00 to 2027-03-29 09:00"), std::string::npos) << log;
    EXPECT_NE(
        log.find("8 removed, dated 2027-02-08 09:00 to 2027-03-29 09:00; 1 edited by the user stay"), std::string::npos)
        << log;

    // The year comes: every series books on, and no Monday twice.
    base::Clock::set(at(2027, 1, 20, 12));
    pass();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        auto dates = bookedDates(templates[i]);
        EXPECT_EQ(text(dates.back()), "2027-12-27 09:00");
        EXPECT_FALSE(hasTwice(dates)) << joined(dates);
        EXPECT_EQ(dates.size(), 86u) << "every Monday from 11 May 2026 to 27 December 2027";
    }
    base::Defaults::standard().setBool(false, "FinancialYearStatus");
}

TEST_F(Generator, FailedSaveBooksNothingAndStopsThePass)
{
    auto recurring = makeTemplate(account, "Expense", "Daily", at(2026, 1, 10, 9));
    poisonNextSave();
    EXPECT_EQ(RecurringTransactionsControl().updateRecurringTransForAccount(account), RecurringPassResult::SaveFailed);
    EXPECT_EQ(countOf("Expense"), 0u);
    EXPECT_EQ(recurring->date("lastReccurDate"), at(2026, 1, 10, 9));
    EXPECT_EQ(account->decimal("totalExpense"), dec("0"));
    pass();
    EXPECT_EQ(bookedDates(recurring).size(), 355u);
}

TEST_F(Generator, RecentTransactionsMergeTheNewestUpToNow)
{
    for (int day = 1; day <= 3; ++day)
        IncomeControl().addNewIncomeWithAmount(dec("1"), "Salary", at(2026, 1, day, 8), "None", "", nullptr, account);
    for (int day = 1; day <= 20; ++day)
        ExpenseControl().addNewExpenseWithAmount(dec("1"), "Food", at(2026, 1, day, 9), "None", "", nullptr, account);
    ASSERT_TRUE(context->save().isOk());
    auto rows = AutoTransactionController().getRecentTransactionsForAccount(account, 10);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(text(rows.front()->date("date")), "2026-01-15 09:00");
    EXPECT_EQ(text(rows.back()->date("date")), "2026-01-06 09:00");
    auto three = AutoTransactionController().getRecentTransactionsForAccount(account, 30);
    EXPECT_EQ(three.size(), 18u); // 15 expenses up to now and 3 incomes
    EXPECT_EQ(three.back()->entityName(), "Income");
}

TEST(UpcomingTransactions, OnlyTheTextYesShowsThem)
{
    auto& defaults = base::Defaults::standard();
    EXPECT_FALSE(AutoTransactionController::canShowUpcomingTransactions());
    defaults.setBool(true, "kShowUpcomingTransactions");
    EXPECT_FALSE(AutoTransactionController::canShowUpcomingTransactions());
    AutoTransactionController::setShowUpcomingTransactions(true);
    EXPECT_TRUE(AutoTransactionController::canShowUpcomingTransactions());
    EXPECT_EQ(defaults.stringForKey("kShowUpcomingTransactions"), "Yes");
    AutoTransactionController::setShowUpcomingTransactions(false);
    EXPECT_FALSE(AutoTransactionController::canShowUpcomingTransactions());
}

} // namespace
