// The History screen on a store of 100,000 rows (50,000 incomes and 50,000 expenses over about
// three years, four fifths of them in the account shown; a month holds about 2,200 of its rows):
// opening History on a month, from the tap to the drawn frame (the screen made and shown, the
// month's rows loaded on the background queue and installed, the window drawn at the phone's
// scale); stepping to the month before or after; and one frame of scrolling the month's list.
// The month's rows on plain SQLite (the same columns by the same index, merged with the sums)
// run beside them for comparison.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/host/Driver.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include "accounts/AmountFormatter.h"
#include "bench/BenchFrame.h"
#include "bench/BenchStore.h"
#include "bench/PlainSQLite.h"
#include "history/FilterOptions.h"
#include "history/screens/HistoryViewController.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "store/StoreContext.h"

namespace {

constexpr int kRows = 100'000;
constexpr double kNow = 1768478400; // 2026-01-15 12:00 UTC
constexpr double kStart = 1672531200; // 2023-01-01
constexpr double kMonthStart = 1764547200; // 2025-12-01
constexpr double kMonthEnd = 1767225600; // 2026-01-01

class BenchFrame : public bench::Frame {
public:
    std::shared_ptr<base::NumberFormatter> amountFormatter() const override
    {
        return AmountFormatter().getNumberFormatter(account);
    }
};

struct Fixture {
    bench::ScratchHome home { "historyscreens", kNow };
    std::shared_ptr<data::Context> context = bench::openPurseAppStore(home.path() / "PurseApp.sqlite");
    std::shared_ptr<BenchFrame> frame = std::make_shared<BenchFrame>();
    std::unique_ptr<host::Driver> driver;

    Fixture()
    {
        StoreContext::set(context);
        ui::Animator::setInstant(true);
        ui::Screen::main().setDevice(*ui::Screen::deviceNamed("iPhone 6"));
        driver = std::make_unique<host::Driver>("iPhone 6", 2);
        CustomThemes::setCustomThemes();
        auto cash = bench::insertDefaultAccount(*context, "Cash", "USD");
        auto other = bench::insertAccount(*context, "Bank", "USD");
        bench::insertTransactions(*context, kRows, kStart, kNow + 30 * 86400.0, cash, other);
        frame->account = cash;
    }

    ~Fixture()
    {
        driver.reset();
        StoreContext::set(nullptr);
        frame.reset();
        context.reset();
    }

    // History on December 2025, shown in a new key window, loaded and drawn.
    std::shared_ptr<HistoryViewController> openOnMonth(std::shared_ptr<ui::Window>& window)
    {
        FilterOptions::instance().setHistoryFilterType(2);
        FilterOptions::instance().setHistoryFilterDate(base::Date(kMonthStart + 14 * 86400.0));
        auto screen = std::make_shared<HistoryViewController>();
        screen->setRootViewCtrl_(frame);
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, screen);
        window->makeKeyAndVisible();
        settle(*screen);
        return screen;
    }

    // Runs the main queue until the screen's load has arrived, then draws the screen. While the
    // load runs on the background queue the main thread sleeps, as the app's run loop does, and
    // pumps only once work has arrived for it.
    void settle(HistoryViewController& screen)
    {
        driver->pumpUntilIdle();
        while (screen.isLoading()) {
            const auto next = base::Dispatch::main().nextDeadline();
            if (next && *next <= base::Clock::now())
                driver->pumpUntilIdle();
            else
                std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        auto picture = driver->render();
        benchmark::DoNotOptimize(picture);
    }
};

Fixture& sharedFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_HistoryOpenOnMonth(benchmark::State& state)
{
    auto& fixture = sharedFixture();
    std::size_t rows = 0;
    for (auto _ : state) {
        std::shared_ptr<ui::Window> window;
        auto screen = fixture.openOnMonth(window);
        rows = std::size_t(screen->tableView()->numberOfRowsInSection(0));
        state.PauseTiming();
        window->setHidden(true);
        window.reset();
        screen.reset();
        fixture.driver->pumpUntilIdle();
        state.ResumeTiming();
    }
    if (rows < 1000)
        std::abort();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_HistoryOpenOnMonth)->Unit(benchmark::kMillisecond);

// A tap on previous or next (in turn) to the drawn frame of the month it shows.
void BM_HistoryStepMonth(benchmark::State& state)
{
    auto& fixture = sharedFixture();
    std::shared_ptr<ui::Window> window;
    auto screen = fixture.openOnMonth(window);
    bool back = true;
    for (auto _ : state) {
        if (!fixture.driver->tapId(back ? "history.previous" : "history.next").isOk())
            std::abort();
        back = !back;
        fixture.settle(*screen);
    }
    window->setHidden(true);
}
BENCHMARK(BM_HistoryStepMonth)->Unit(benchmark::kMillisecond);

// One frame of a brisk scroll (13 points) through the month's list: layout and the window drawn.
void BM_HistoryScrollFrame(benchmark::State& state)
{
    auto& fixture = sharedFixture();
    std::shared_ptr<ui::Window> window;
    auto screen = fixture.openOnMonth(window);
    auto& table = *screen->tableView();
    const double end = table.contentSize().height - table.bounds().size.height;
    if (end < 1000)
        std::abort();
    double y = 0;
    double step = 13;
    for (auto _ : state) {
        y += step;
        if (y > end || y < 0) {
            step = -step;
            y += 2 * step;
        }
        table.setContentOffset({ 0, y });
        window->layoutIfNeeded();
        auto picture = fixture.driver->render();
        benchmark::DoNotOptimize(picture);
    }
    window->setHidden(true);
}
BENCHMARK(BM_HistoryScrollFrame)->Unit(benchmark::kMillisecond);

// The month's rows of the account on plain SQLite: every column of each kind by the account and
// date index, newest first, merged by date, the amounts summed exactly.
void BM_HistoryMonthPlainSQLite(benchmark::State& state)
{
    auto& fixture = sharedFixture();
    sqlite3* db = bench::openPlain(fixture.home.path() / "PurseApp.sqlite");
    auto prepare = [&](const std::string& table) {
        return bench::preparePlain(db,
            "SELECT \"_id\", \"amount\", \"category\", \"date\", \"comments\", \"recordUUID\" FROM \"" + table
                + "\" WHERE \"account\" = ? AND \"date\" >= ? AND \"date\" < ? ORDER BY \"date\" DESC");
    };
    sqlite3_stmt* kinds[2] = { prepare("Income"), prepare("Expense") };
    struct Row {
        std::int64_t key;
        double date;
        std::string category, comments, uuid;
        base::Decimal amount;
    };
    std::size_t count = 0;
    for (auto _ : state) {
        std::vector<Row> lists[2];
        base::Decimal sums[2];
        for (int kind = 0; kind < 2; ++kind) {
            auto* statement = kinds[kind];
            sqlite3_bind_int64(statement, 1, fixture.frame->account->id());
            sqlite3_bind_double(statement, 2, kMonthStart);
            sqlite3_bind_double(statement, 3, kMonthEnd);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                Row row { sqlite3_column_int64(statement, 0), sqlite3_column_double(statement, 3),
                    bench::columnText(statement, 2), bench::columnText(statement, 4), bench::columnText(statement, 5),
                    base::Decimal::fromString(bench::columnText(statement, 1)).value_or(base::Decimal()) };
                sums[kind] += row.amount;
                lists[kind].push_back(std::move(row));
            }
            sqlite3_reset(statement);
        }
        auto merged = bench::mergeNewestFirst(lists);
        count = merged.size();
        benchmark::DoNotOptimize(merged);
        benchmark::DoNotOptimize(sums);
    }
    for (auto* statement : kinds)
        sqlite3_finalize(statement);
    sqlite3_close(db);
    state.counters["rows"] = double(count);
}
BENCHMARK(BM_HistoryMonthPlainSQLite)->Unit(benchmark::kMillisecond);

} // namespace
