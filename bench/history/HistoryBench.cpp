// The recent-transactions refresh of one account on a store of 100,000 rows (50,000 incomes
// and 50,000 expenses over about three years, a few dated in the future): two fetches limited
// to ten rows each, the merge and the publication of the snapshot.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "history/RecentTransList.h"
#include "history/RecentTransactionControl.h"
#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/data/Context.h"
#include "platform/data/Store.h"
#include "store/PurseAppModel.h"
#include "store/StoreContext.h"

namespace {

constexpr int kRows = 100'000;
constexpr double kNow = 1768478400;    // 2026-01-15 12:00 UTC
constexpr double kStart = 1672531200;  // 2023-01-01

struct Fixture {
    std::filesystem::path home;
    std::shared_ptr<data::Context> context;
    std::shared_ptr<data::Object> account;

    Fixture()
    {
        home = std::filesystem::temp_directory_path() / ("tallibo-history-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        setenv("TALLIBO_HOME", home.c_str(), 1);
        base::Calendar::setDeviceTimeZone("UTC");
        base::Clock::set(base::Date(kNow));
        base::Status error;
        auto store = data::Store::open(home / "PurseApp.sqlite", PurseAppModel::model(), error);
        if (!store)
            std::abort();
        context = data::Context::make(store);
        StoreContext::set(context);
        account = context->insertNewObject("Account");
        account->setValue("name", "Cash");
        account->setValue("accountId", "Cash-id");
        auto other = context->insertNewObject("Account");
        other->setValue("name", "Bank");
        other->setValue("accountId", "Bank-id");
        // About three years and a month: the newest rows lie after now.
        double step = (kNow + 30 * 86400.0 - kStart) / kRows;
        for (int i = 0; i < kRows; ++i) {
            auto row = context->insertNewObject(i % 2 ? "Income" : "Expense");
            row->setValue("amount", base::Decimal(i % 97 + 1));
            row->setValue("category", "Food");
            row->setValue("date", base::Date(kStart + step * i));
            row->setValue("account", i % 5 == 4 ? other : account);
            if (i % 5000 == 4999 && !context->save())
                std::abort();
        }
        if (!context->save())
            std::abort();
    }

    ~Fixture()
    {
        StoreContext::set(nullptr);
        context.reset();
        std::filesystem::remove_all(home);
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

}  // namespace
