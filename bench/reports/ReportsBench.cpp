// The category report on a store of 100,000 transactions (half incomes, half expenses, over about
// three years, in 20 categories): from the tap that asks for a month's (or a year's) report to
// the drawn frame of the window, beside the plain SQLite group-by that sums the same rows per
// category, with the same indexes, in the same run.

#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/host/Driver.h"
#include "platform/ui/Animator.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "bench/BenchFrame.h"
#include "bench/BenchStore.h"
#include "bench/PlainSQLite.h"
#include "interface/CustomThemes.h"
#include "reports/screens/PieChartMainView.h"
#include "reports/screens/PieChartValueBuilder.h"
#include "reports/screens/PieChartViewCtrl.h"
#include "store/ExpenseCategoryControl.h"
#include "store/StoreContext.h"

namespace {

constexpr int kRows = 100'000;
constexpr int kCategories = 20;
constexpr double kNow = 1768478400; // 2026-01-15 12:00 UTC
constexpr double kStart = 1672531200; // 2023-01-01
constexpr double kMonthStart = 1764547200; // 2025-12-01
constexpr double kMonthEnd = 1767225600; // 2026-01-01
constexpr double kYearStart = 1735689600; // 2025-01-01
constexpr double kYearEnd = 1767225600; // 2026-01-01

std::string categoryName(int i)
{
    return "Category " + std::to_string(i % kCategories);
}

class BenchFrame : public bench::Frame {
public:
    std::shared_ptr<base::NumberFormatter> amountFormatter() const override { return nullptr; }
};

struct Fixture {
    bench::ScratchHome home { "reports", kNow };
    std::shared_ptr<data::Context> context = bench::openPurseAppStore(home.path() / "PurseApp.sqlite");
    std::shared_ptr<BenchFrame> frame = std::make_shared<BenchFrame>();
    std::unique_ptr<host::Driver> driver;
    std::shared_ptr<PieChartViewCtrl> screen;
    std::shared_ptr<ui::Window> window;

    Fixture()
    {
        StoreContext::set(context);
        auto account = bench::insertAccount(*context, "Cash", "USD");
        auto other = bench::insertAccount(*context, "Bank");
        for (int i = 0; i < kCategories; ++i)
            ExpenseCategoryControl().addExpenseCategoryWithName(categoryName(i), "0", "0", std::to_string(i), context);
        bench::insertTransactions(
            *context, kRows, kStart, kNow + 30 * 86400.0, account, other, [](int i) { return categoryName(i / 2); });
        frame->account = account;

        driver = std::make_unique<host::Driver>("iPhone 6", 2);
        ui::Animator::setInstant(true);
        CustomThemes::setCustomThemes();
        screen = std::make_shared<PieChartViewCtrl>();
        screen->disableDoneBtn(true);
        screen->setRootViewCtrl_(frame);
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, ui::NavigationController::withRootViewController(screen));
        window->makeKeyAndVisible();
        driver->pumpUntilIdle();
    }
};

Fixture& sharedFixture()
{
    static Fixture fixture;
    return fixture;
}

// The tap on a period: the query, the new report view and the window's next frame.
void tapToFrame(benchmark::State& state, int kind, double date)
{
    auto& fixture = sharedFixture();
    fixture.screen->setCurrentSelectedTimeLine_(kind);
    fixture.screen->setSelectedMonthDate_(base::Date(date));
    fixture.screen->setSelectedYearDate_(base::Date(date));
    std::size_t slices = 0;
    for (auto _ : state) {
        fixture.screen->updateView();
        fixture.driver->pumpUntilIdle();
        auto frame = fixture.driver->render();
        benchmark::DoNotOptimize(frame);
        slices = fixture.screen->pieChartMainViewObj()->pieChartDataObj_().category_.size()
            + fixture.screen->pieChartMainViewObj()->pieChartDataObj_().otherCategory_.size();
    }
    // Every fifth row goes to the other account, which takes four of the categories' expenses.
    if (slices == 0 || slices > kCategories)
        std::abort();
    state.counters["categories"] = double(slices);
}

void BM_CategoryReportMonthTapToFrame(benchmark::State& state)
{
    tapToFrame(state, 2, kMonthStart + 86400 * 10);
}
BENCHMARK(BM_CategoryReportMonthTapToFrame)->Unit(benchmark::kMillisecond);

void BM_CategoryReportYearTapToFrame(benchmark::State& state)
{
    tapToFrame(state, 3, kYearStart + 86400 * 100);
}
BENCHMARK(BM_CategoryReportYearTapToFrame)->Unit(benchmark::kMillisecond);

// The query alone, and the window's frame alone, to show where the time of a tap goes.
void BM_CategoryReportMonthQueryOnly(benchmark::State& state)
{
    auto& fixture = sharedFixture();
    PieChartValueBuilder builder(fixture.frame);
    for (auto _ : state)
        benchmark::DoNotOptimize(builder.getIncomeExpenseForMonth(base::Date(kMonthStart + 86400 * 10), "expense"));
}
BENCHMARK(BM_CategoryReportMonthQueryOnly)->Unit(benchmark::kMillisecond);

void BM_WindowFrameOnly(benchmark::State& state)
{
    auto& fixture = sharedFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.driver->render());
}
BENCHMARK(BM_WindowFrameOnly)->Unit(benchmark::kMillisecond);

// The same totals on plain SQLite: the account's expenses of the period summed per category.
void plainGroupBy(benchmark::State& state, double start, double end)
{
    auto& fixture = sharedFixture();
    sqlite3* db = bench::openPlain(fixture.home.path() / "PurseApp.sqlite");
    auto* statement = bench::preparePlain(db,
        "SELECT \"category\", SUM(\"amount\") FROM \"Expense\" WHERE \"account\" = ? AND \"date\" >= ? "
        "AND \"date\" < ? GROUP BY \"category\"");
    std::size_t groups = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(statement, 1, fixture.frame->account->id());
        sqlite3_bind_double(statement, 2, start);
        sqlite3_bind_double(statement, 3, end);
        groups = 0;
        double total = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            total += sqlite3_column_double(statement, 1);
            ++groups;
        }
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(total);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (groups == 0 || groups > kCategories)
        std::abort();
    state.counters["categories"] = double(groups);
}

void BM_MonthGroupByPlainSQLite(benchmark::State& state)
{
    plainGroupBy(state, kMonthStart, kMonthEnd);
}
BENCHMARK(BM_MonthGroupByPlainSQLite)->Unit(benchmark::kMillisecond);

void BM_YearGroupByPlainSQLite(benchmark::State& state)
{
    plainGroupBy(state, kYearStart, kYearEnd);
}
BENCHMARK(BM_YearGroupByPlainSQLite)->Unit(benchmark::kMillisecond);

} // namespace
