#include <atomic>
#include <chrono>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/base/Dispatch.h"

#include "RecurringTestSupport.h"
#include "recurring/AccountTransferControl.h"
#include "recurring/AppTimer.h"
#include "recurring/AutoTransactionController.h"
#include "recurring/RecurringExpenseControl.h"
#include "recurring/RecurringSeries.h"
#include "recurring/detail/CatchUp.h"
#include "recurring/detail/RecurringGenerator.h"
#include "store/ExpenseControl.h"
#include "store/IncomeControl.h"
#include "store/tests/RepeatTypeText.h"

namespace {

using recurringtest::at;
using recurringtest::dec;
using recurringtest::modelWithPoison;
using recurringtest::RecurringTest;
using recurringtest::text;

// The occurrences a template must have after a full pass: every occurrence of its series after
// its start up to the end of the financial year (1 January 2027 00:00).
std::vector<base::Date> expectedOccurrences(base::Date start, const char* recurringType)
{
    std::vector<base::Date> dates;
    auto yearEnd = at(2027, 1, 1);
    auto series = RecurringSeries::make(start, storetest::repeatType(recurringType)).value();
    for (int index = 1; !(series.occurrence(index) > yearEnd); ++index)
        dates.push_back(series.occurrence(index));
    return dates;
}

class Passes : public RecurringTest {
protected:
    void SetUp() override
    {
        RecurringTest::SetUp();
        account = makeAccount("Cash", 1);
    }

    // A context of its own on the test's store file, as a second process opens it.
    std::shared_ptr<data::Context> openStore()
    {
        base::Status error;
        auto store = data::Store::open(base::Paths::documents() / "PurseApp.sqlite", modelWithPoison(), error);
        EXPECT_TRUE(store) << error.message();
        return store ? data::Context::make(store) : nullptr;
    }

    std::shared_ptr<AccountRecord> account;
};

TEST_F(Passes, OverlappingPassesBookEachOccurrenceOnce)
{
    auto daily = makeTemplate(account, "Expense", "Daily", at(2024, 6, 1, 9));
    auto monthly = makeTemplate(account, "Income", "Monthly", at(2024, 1, 31, 9));
    // Every kind of caller at once: the timer's pass, the single-account pass after a save and
    // the generator itself.
    std::atomic<int> ready { 0 };
    std::vector<std::thread> threads;
    std::vector<RecurringPassResult> results(12);
    for (int i = 0; i < 12; ++i) {
        threads.emplace_back([&, i] {
            ready.fetch_add(1);
            while (ready.load() < 12) { }
            switch (i % 3) {
            case 0:
                results[i] = AutoTransactionController().updateRecurringTrans();
                break;
            case 1:
                results[i] = RecurringTransactionsControl().updateRecurringTransForAccount(account);
                break;
            default:
                results[i] = RecurringExpenseControl().updateRecurringExpense({ daily });
                break;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (auto result : results)
        EXPECT_NE(result, RecurringPassResult::SaveFailed);
    // Whoever lost the race is done later by the next tick; one more pass completes the set.
    EXPECT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::Done);
    EXPECT_EQ(bookedDates(daily), expectedOccurrences(at(2024, 6, 1, 9), "Daily"));
    EXPECT_EQ(bookedDates(monthly, "Income"), expectedOccurrences(at(2024, 1, 31, 9), "Monthly"));
}

TEST_F(Passes, PassFindingAnotherRunningReturnsAtOnce)
{
    auto daily = makeTemplate(account, "Expense", "Daily", at(2026, 1, 1, 9));
    auto held = RecurringPassGate::enter();
    RecurringPassResult fromTimer {};
    RecurringPassResult fromSave {};
    std::thread other([&] {
        fromTimer = AutoTransactionController().updateRecurringTrans();
        fromSave = RecurringTransactionsControl().updateRecurringTransForAccount(account);
    });
    other.join();
    EXPECT_EQ(fromTimer, RecurringPassResult::AlreadyRunning);
    EXPECT_EQ(fromSave, RecurringPassResult::AlreadyRunning);
    EXPECT_TRUE(bookedDates(daily).empty());
    // The thread that holds the gate may run passes itself.
    EXPECT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::Done);
    EXPECT_EQ(bookedDates(daily).size(), expectedOccurrences(at(2026, 1, 1, 9), "Daily").size());
}

// A save of a catch-up holds the context's lock, so a screen waits for the whole of it. Saves used
// to end only after 512 occurrences, however long each took; on a slow machine that is many
// frames. Here each booking takes at least a millisecond: a save may book for its few milliseconds
// only, so the template's 23 occurrences take several saves, and each is booked once.
TEST_F(Passes, SlowBookingsAreSavedInShortSlices)
{
    const auto start = at(2025, 1, 1, 9);
    auto monthly = makeTemplate(account, "Expense", "Monthly", start);
    recurring::detail::CatchUpSteps steps;
    steps.lastKey = "lastReccurDate";
    steps.claimKey = "recurring";
    steps.accountKeys = { "account" };
    steps.what = "the slow occurrences";
    steps.prepare = [](bool& changed) -> std::optional<recurring::detail::BookingWindow> {
        changed = false;
        return recurring::detail::BookingWindow { at(2027, 1, 1), std::nullopt };
    };
    steps.book = [&](base::Date date) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return recurring::detail::RecurringGenerator(recurring::detail::RecurringGenerator::Kind::Expense)
                   .addRow(monthly, account, date)
            ? recurring::detail::Booking::Booked
            : recurring::detail::Booking::Failed;
    };
    int saves = 0;
    steps.afterSave = [&](const base::Status& saved) {
        EXPECT_TRUE(saved) << saved.message();
        ++saves;
    };
    ASSERT_TRUE(recurring::detail::catchUp({ { monthly, steps } }));
    const auto expected = expectedOccurrences(start, "Monthly");
    ASSERT_EQ(expected.size(), 23u);
    EXPECT_EQ(bookedDates(monthly), expected);
    // At most five bookings of a millisecond fit a save's time, so no fewer than five saves.
    EXPECT_GE(saves, 5);
}

TEST_F(Passes, KilledCatchUpLeavesNoDuplicateAndNoGap)
{
    // Twelve templates started two and a half years back: a long first catch-up.
    struct Started {
        base::Date start;
        const char* recurringType;
    };
    std::vector<Started> started;
    for (int i = 0; i < 12; ++i)
        started.push_back({ at(2024, 7, 1 + i, 9 + i), i % 4 == 3 ? "Weekly" : "Daily" });
    for (const auto& s : started)
        makeTemplate(account, "Expense", s.recurringType, s.start);

    // Each template's rows are exactly the first occurrences up to its lastReccurDate.
    auto checkConsistent = [&](const std::shared_ptr<data::Context>& ctx, bool complete) -> std::size_t {
        data::FetchRequest request { "RecurringTransactions" };
        base::Status error;
        auto templates = ctx->executeFetchEx(request, error);
        EXPECT_EQ(templates.size(), started.size());
        std::size_t booked = 0;
        for (const auto& recurring : templates) {
            auto expected = expectedOccurrences(recurring->date("startDate"), recurring->text("recurringType").c_str());
            std::vector<base::Date> dates;
            for (const auto& row : recurring->objects("expense"))
                dates.push_back(row->date("date"));
            std::sort(dates.begin(), dates.end());
            EXPECT_LE(dates.size(), expected.size());
            if (dates.size() > expected.size())
                continue;
            expected.resize(complete ? expected.size() : dates.size());
            EXPECT_EQ(dates, expected) << "template started " << text(recurring->date("startDate"));
            auto last = dates.empty() ? recurring->date("startDate") : dates.back();
            EXPECT_EQ(recurring->date("lastReccurDate"), last);
            booked += dates.size();
        }
        return booked;
    };

    // The child must not share a live context with the parent.
    StoreContext::set(nullptr);
    context.reset();
    account.reset();
    std::mt19937 random(20260115);
    std::uniform_int_distribution<int> delayMs(5, 600);
    int killedMidway = 0;
    std::size_t previous = 0;
    for (int round = 0; round < 8; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto ctx = openStore();
            StoreContext::set(ctx);
            auto result = AutoTransactionController().updateRecurringTrans();
            _exit(result == RecurringPassResult::Done ? 0 : 1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0);
        auto ctx = openStore();
        ASSERT_TRUE(ctx);
        auto booked = checkConsistent(ctx, false);
        EXPECT_GE(booked, previous);
        if (WIFSIGNALED(status) && booked > previous)
            ++killedMidway;
        previous = booked;
    }
    std::printf(
        "catch-up killed midway in %d of 8 rounds; %zu rows booked before the last restart\n", killedMidway, previous);
    auto ctx = openStore();
    StoreContext::set(ctx);
    EXPECT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::Done);
    checkConsistent(ctx, true);
    StoreContext::set(nullptr);
}

// Two processes running the pass at once used to book most occurrences twice: the pass gate
// only works inside one process. Each run claims its template under the store's write lock.
TEST_F(Passes, TwoProcessesAtOnceBookEachOccurrenceOnce)
{
    auto fetchAll = [](const std::shared_ptr<data::Context>& ctx, const char* entity) {
        data::FetchRequest request { entity };
        base::Status error;
        auto rows = ctx->executeFetchEx(request, error);
        EXPECT_TRUE(error.isOk()) << error.message();
        return rows;
    };
    StoreContext::set(nullptr);
    context.reset();
    account.reset();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            // Fresh accounts and templates for the round, all due from the start of 2025.
            auto ctx = openStore();
            ASSERT_TRUE(ctx);
            StoreContext::set(ctx);
            context = ctx;
            auto cash = makeAccount("Cash " + std::to_string(round));
            auto savings = makeAccount("Savings " + std::to_string(round));
            IncomeControl().addNewIncomeWithAmount(
                dec("1000000"), "Salary", at(2024, 12, 1), "None", "", nullptr, savings);
            for (int i = 0; i < 4; ++i)
                makeTemplate(cash, i % 2 ? "Income" : "Expense", "Daily", at(2025, 1, 1 + i, 9 + i));
            makeTemplate(cash, "Income", "Monthly", at(2025, 1, 31, 9));
            AccountTransferControl().addNewRecurringAccTransferFromAccount(savings, cash, dec("2.50"),
                at(2025, 1, 1, 8), RepeatType::Daily, std::nullopt, "None", "", false, at(2025, 1, 1, 8));
            ASSERT_TRUE(ctx->save().isOk());
            StoreContext::set(nullptr);
            context.reset();
        }
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < 2; ++i) {
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(go[1]);
                char byte;
                (void)!read(go[0], &byte, 1); // returns when the parent closes its end
                auto ctx = openStore();
                StoreContext::set(ctx);
                auto result = AutoTransactionController().updateRecurringTrans();
                _exit(result == RecurringPassResult::Done ? 0 : 1);
            }
            children.push_back(child);
        }
        close(go[0]);
        close(go[1]);
        for (auto child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status)) << "a pass crashed";
        }
        // A pass that waited too long for the lock stopped; the next one completes the set.
        auto ctx = openStore();
        ASSERT_TRUE(ctx);
        StoreContext::set(ctx);
        EXPECT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::Done);
        std::size_t rows = 0;
        for (const auto& recurring : fetchAll(ctx, "RecurringTransactions")) {
            auto entity = recurring->text("transactionType") == "Income" ? "income" : "expense";
            std::vector<base::Date> dates;
            for (const auto& row : recurring->objects(entity))
                dates.push_back(row->date("date"));
            std::sort(dates.begin(), dates.end());
            EXPECT_EQ(
                dates, expectedOccurrences(recurring->date("startDate"), recurring->text("recurringType").c_str()))
                << "template started " << text(recurring->date("startDate"));
            rows += dates.size();
        }
        // The transfer books up to now (15 January 2026 12:00): 2 January 2025 to 15 January 2026.
        for (const auto& transfer : fetchAll(ctx, "RecurringAccountTransfer")) {
            auto cash = transfer->object("toAccount");
            data::FetchRequest legs { "Income" };
            legs.setPredicate(data::Predicate::format("account = %@ AND category = %@", { cash, "Account Transfer" }));
            base::Status error;
            EXPECT_EQ(ctx->countForFetchRequest(legs, error).value_or(-1), 379);
        }
        for (const auto& each : fetchAll(ctx, "Account")) {
            EXPECT_EQ(each->decimal("totalIncome"), IncomeControl().getIncomeTotalForAccount(each))
                << each->text("name");
            EXPECT_EQ(each->decimal("totalExpense"), ExpenseControl().getExpenseTotalForAccount(each))
                << each->text("name");
        }
        EXPECT_EQ(fetchAll(ctx, "RecurringClaim").size(), 0u);
        std::printf("round %d: %zu template rows, each booked once\n", round, rows);
        StoreContext::set(nullptr);
    }
}

// The pass while another connection holds the store's write lock used to crash on the insert
// that came back empty; now it stops with SaveFailed, books nothing, and the next tick books all.
TEST_F(Passes, PassWhileAnotherConnectionHoldsTheWriteLock)
{
    auto daily = makeTemplate(account, "Expense", "Daily", at(2026, 1, 1, 9));
    base::Status error;
    auto otherStore = data::Store::open(context->store()->path(), modelWithPoison(), error);
    ASSERT_TRUE(otherStore) << error.message();
    auto other = data::Context::make(otherStore);
    ASSERT_TRUE(other->insertNewObject("UserDetails")); // holds the write lock until rolled back
    EXPECT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::SaveFailed);
    EXPECT_TRUE(bookedDates(daily).empty());
    EXPECT_EQ(daily->date("lastReccurDate"), at(2026, 1, 1, 9));
    EXPECT_FALSE(context->hasChanges());
    other->rollback();
    EXPECT_EQ(AutoTransactionController().updateRecurringTrans(), RecurringPassResult::Done);
    EXPECT_EQ(bookedDates(daily), expectedOccurrences(at(2026, 1, 1, 9), "Daily"));
}

TEST(AppTimerTest, FirstSyncRunsAtOnceThenEveryTwoSeconds)
{
    auto& timer = AppTimer::sharedInstance();
    timer.setDataSync(nullptr);
    timer.startSyncTimer();
    EXPECT_FALSE(timer.isRunning()); // no target: nothing runs

    int syncs = 0;
    timer.setDataSync([&] { ++syncs; });
    timer.startSyncTimer();
    EXPECT_EQ(syncs, 1);
    base::Clock::advance(1.9);
    base::Dispatch::main().runPending();
    EXPECT_EQ(syncs, 1);
    base::Clock::advance(0.2);
    base::Dispatch::main().runPending();
    EXPECT_EQ(syncs, 2);
    timer.stopSyncTimer();
    base::Clock::advance(4);
    base::Dispatch::main().runPending();
    EXPECT_EQ(syncs, 2);
    EXPECT_FALSE(timer.isRunning());
    timer.setDataSync(nullptr);
}

} // namespace
