// The app's start to its first frame on a store of 100,000 transactions (50,000 incomes and
// 50,000 expenses over about three years, in two accounts): opening the store, the whole launch
// sequence of the delegate (seeding already done: a restart), becoming active (every account's
// totals brought up to date), the layout of the Home tab and the drawing of the first frame, headless.
// The store file is in the file cache after the first iteration, as on a desktop that started
// the app before. Then, on the running app, the cost of losing and of gaining the focus, and of
// quitting.

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "platform/base/Paths.h"
#include "platform/host/Driver.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

#include "bench/BenchStore.h"
#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"
#include "interface/DeviceInfo.h"
#include "recurring/AppTimer.h"
#include "shell/PurseAppDelegate.h"
#include "shell/RootViewCtrl.h"
#include "store/StoreContext.h"

namespace {

// 100,000 rows unless TALLIBO_BENCH_ROWS says otherwise (the focus goals are for 200,000).
const int kRows = [] {
    const char* rows = std::getenv("TALLIBO_BENCH_ROWS");
    return rows && std::atoi(rows) > 0 ? std::atoi(rows) : 100'000;
}();
constexpr double kNow = 1768478400; // 2026-01-15 12:00 UTC
constexpr double kStart = 1672531200; // 2023-01-01

// Makes the store once and runs one launch, so that the timed launches are restarts.
struct Fixture {
    bench::ScratchHome home { "shell", kNow };

    Fixture()
    {
        ui::Animator::setInstant(true);
        {
            auto context = bench::openPurseAppStore(base::Paths::documents() / "PurseApp.sqlite");
            auto cash = bench::insertDefaultAccount(*context, "Home", "USD");
            auto bank = bench::insertAccount(*context, "Bank", "EUR");
            bench::insertTransactions(*context, kRows, kStart, kNow, cash, bank);
        }
        // The fresh install's seeding, outside the timing.
        auto first = launch();
        finish(first);
    }

    struct Launched {
        std::unique_ptr<host::Driver> driver;
        std::shared_ptr<PurseAppDelegate> delegate;
    };

    // From nothing to the first frame drawn.
    static Launched launch()
    {
        ui::Screen::main().reset();
        ui::Screen::main().setDevice(*ui::Screen::deviceNamed("iPhone 6"));
        Launched launched { std::make_unique<host::Driver>("iPhone 6", 2), std::make_shared<PurseAppDelegate>() };
        AppCentral::instance().reset();
        AppThemeConfig::instance().reset();
        DeviceInfo::resetForTesting();
        auto& application = ui::Application::sharedApplication();
        application.reset();
        application.setDelegate(launched.delegate);
        application.finishLaunching({});
        launched.driver->pumpUntilIdle();
        auto frame = launched.driver->render();
        benchmark::DoNotOptimize(frame);
        return launched;
    }

    // Waits for the background work the launch started.
    static void settle(Launched& launched)
    {
        auto& delegate = *launched.delegate;
        AppTimer::sharedInstance().stopSyncTimer();
        while (delegate.isCategoryWorkRunning()
            || (delegate.rootViewCtrl() && delegate.rootViewCtrl()->isDataSyncRunning()))
            launched.driver->pumpUntilIdle();
    }

    // Waits for the background work the launch started and ends the app (quits it, unless that
    // was done already).
    static void finish(Launched& launched, bool quit = true)
    {
        settle(launched);
        auto& application = ui::Application::sharedApplication();
        if (quit)
            application.terminate();
        application.reset();
        AppCentral::instance().reset();
        StoreContext::set(nullptr);
        ui::Screen::main().reset();
    }
};

void BM_ColdStartToFirstFrame(benchmark::State& state)
{
    static Fixture fixture;
    for (auto _ : state) {
        auto launched = Fixture::launch();
        state.PauseTiming();
        Fixture::finish(launched);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Focus lost (the widget's ten days of balances and rows are written) and focus gained (every
// account's balance brought up to date), timed apart, on the running app.
void focusChange(benchmark::State& state, bool timeLoss)
{
    static Fixture fixture;
    auto launched = Fixture::launch();
    auto& application = ui::Application::sharedApplication();
    for (auto _ : state) {
        if (!timeLoss)
            state.PauseTiming();
        application.windowDidLoseFocus();
        launched.driver->pumpUntilIdle();
        if (!timeLoss)
            state.ResumeTiming();
        else
            state.PauseTiming();
        application.windowDidGainFocus();
        launched.driver->pumpUntilIdle();
        if (timeLoss)
            state.ResumeTiming();
    }
    Fixture::finish(launched);
}

void BM_FocusLoss(benchmark::State& state)
{
    focusChange(state, true);
}
BENCHMARK(BM_FocusLoss)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FocusGain(benchmark::State& state)
{
    focusChange(state, false);
}
BENCHMARK(BM_FocusGain)->Unit(benchmark::kMillisecond)->Iterations(20);

// Quitting the running app: the widget's data written a last time, and the store checkpointed
// and closed.
void BM_Quit(benchmark::State& state)
{
    static Fixture fixture;
    for (auto _ : state) {
        state.PauseTiming();
        auto launched = Fixture::launch();
        Fixture::settle(launched);
        state.ResumeTiming();
        ui::Application::sharedApplication().terminate();
        state.PauseTiming();
        Fixture::finish(launched, false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Quit)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
