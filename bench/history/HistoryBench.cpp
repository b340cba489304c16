// The recent-transactions refresh of one account on a store of 100,000 rows (50,000 incomes
// and 50,000 expenses over about three years, a few dated in the future): two fetches limited
// to ten rows each, the merge and the publication of the snapshot.

#include <benchmark/benchmark.h>

#include "bench/BenchStore.h"
#include "history/RecentTransList.h"
#include "history/RecentTransactionControl.h"
#include "store/StoreContext.h"

namespace {

constexpr int kRows = 100'000;
constexpr double kNow = 1768478400; // 2026-01-15 12:00 UTC
constexpr double kStart = 1672531200; // 2023-01-01

struct Fixture {
    bench::ScratchHome home { "history", kNow };
    std::shared_ptr<data::Context> context = bench::openPurseAppStore(home.path() / "PurseApp.sqlite");
    std::shared_ptr<data::Object> account;

    Fixture()
    {
        StoreContext::set(context);
        account = context->insertNewObject("Account");
        account->setValue("name", "Cash");
        account->setValue("accountId", "Cash-id");
        auto other = context->insertNewObject("Account");
        other->setValue("name", "Bank");
        other->setValue("accountId", "Bank-id");
        // About three years and a month: the newest rows lie after now.
        bench::insertTransactions(*context, kRows, kStart, kNow + 30 * 86400.0, account, other);
    }

    ~Fixture()
    {
        StoreContext::set(nullptr);
        account.reset();
        context.reset();
    }
};

void BM_RecentQueueRefresh(benchmark::State& state)
{
    static Fixture fixture;
    for (auto _ : state) {
        RecentTransactionControl().refreshRecentQueueForAccount(fixture.account);
        benchmark::DoNotOptimize(RecentTransList::getInstance().get("Cash-id"));
    }
    if (RecentTransList::getInstance().get("Cash-id")->getAll().size() != 10)
        std::abort();
}
BENCHMARK(BM_RecentQueueRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
