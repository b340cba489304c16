// The recurring pass over 200 daily templates, each a year behind: the first pass books
// 73,000 occurrences (365 per template, a run of them per save); a later pass finds nothing
// due. While the catch-up runs on a background thread, the main thread keeps asking for the
// context and the longest wait is reported ("ui_wait_max_ms"), which is what a screen would
// feel during a long catch-up.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "bench/BenchStore.h"
#include "recurring/AutoTransactionController.h"
#include "recurring/RecurringTransactionsControl.h"
#include "store/StoreContext.h"

namespace {

constexpr int kTemplates = 200;
constexpr double kNow = 1768478400; // 2026-01-15 12:00 UTC; the year's end is 2027-01-01
constexpr double kYearStart = 1767225600; // 2026-01-01 00:00 UTC

struct Fixture {
    bench::ScratchHome home { "recurring", kNow };
    std::shared_ptr<data::Context> context = bench::openPurseAppStore(home.path() / "PurseApp.sqlite");

    Fixture()
    {
        StoreContext::set(context);
        auto account = context->insertNewObject("Account");
        account->setValue("name", "Cash");
        account->setValue("accountId", "Cash-id");
        account->setValue("currencyCode", "USD");
        account->setValue("isDefault", 1);
        RecurringTransactionsControl templates;
        for (int i = 0; i < kTemplates; ++i) {
            auto start = base::Date(kYearStart + 60.0 * i);
            templates.addNewRecurringTransWithTransType(i % 2 ? "Income" : "Expense", base::Decimal(i + 1), "Bills",
                start, "Daily", std::nullopt, "None", "", false, start, account);
        }
        if (!context->save())
            std::abort();
    }

    ~Fixture()
    {
        StoreContext::set(nullptr);
        context.reset();
    }
};

void BM_CatchUpOfAYearOfDailyTemplates(benchmark::State& state)
{
    double worstWaitMs = 0;
    std::int64_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<Fixture>();
        state.ResumeTiming();
        std::atomic<bool> running { true };
        std::thread pass([&] {
            if (AutoTransactionController().updateRecurringTrans() != RecurringPassResult::Done)
                std::abort();
            running = false;
        });
        while (running) {
            auto asked = std::chrono::steady_clock::now();
            fixture->context->performAndWait([] {});
            auto waited = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count();
            worstWaitMs = std::max(worstWaitMs, waited);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        pass.join();
        state.PauseTiming();
        base::Status error;
        rows = 0;
        for (const char* entity : { "Expense", "Income" })
            rows += fixture->context->countForFetchRequest(data::FetchRequest { entity }, error).value_or(0);
        fixture.reset();
        state.ResumeTiming();
    }
    state.counters["rows_booked"] = static_cast<double>(rows);
    state.counters["ui_wait_max_ms"] = worstWaitMs;
}
BENCHMARK(BM_CatchUpOfAYearOfDailyTemplates)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PassWithNothingDue(benchmark::State& state)
{
    Fixture fixture;
    if (AutoTransactionController().updateRecurringTrans() != RecurringPassResult::Done)
        std::abort();
    for (auto _ : state) {
        auto result = AutoTransactionController().updateRecurringTrans();
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_PassWithNothingDue)->Unit(benchmark::kMillisecond);

} // namespace
