// The all-categories picker over 75 expense categories in 8 groups with 12 use counters: opening
// it (the background read of both lists, the grid's first layout and a full drawing of the
// window), and one frame of scrolling its grid (the new offset, the cells that come into view and
// a full drawing of the window), on the phone at its own scale 2. A frame must stay under 8 ms.
// Beside them, the lists the picker reads, through the store and through plain SQLite with the
// same rows in the same run.

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "platform/base/Locale.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/host/Driver.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"

#include "bench/BenchStore.h"
#include "bench/PlainSQLite.h"
#include "entry/screens/category/SelectAllCategoriesView.h"
#include "interface/AppThemeConfig.h"
#include "interface/categories/CategoryLists.h"
#include "store/FrequentExpenseCategoryControl.h"
#include "store/StoreContext.h"

namespace {

constexpr double kGridNow = 1768478400; // 2026-01-15 12:00 UTC
constexpr int kCategories = 75;
constexpr int kGroups = 8;
constexpr int kCounters = 12;

// A scratch store holding the categories and counters, installed as the app's context.
struct CategoryStore {
    CategoryStore()
        : home("categories", kGridNow)
    {
        context = bench::openPurseAppStore(home.path() / "PurseApp.sqlite");
        StoreContext::set(context);
        for (int i = 0; i < kCategories; ++i) {
            auto row = context->insertNewObject("ExpenseCategory");
            row->setValue("name", "Category " + std::to_string(100 + i));
            row->setValue("category", "Group " + std::to_string(i % kGroups));
            row->setValue("iconIdx", std::int64_t(i % 81 + 1));
            row->setValue("recordUUID", "uuid-" + std::to_string(i));
            row->setValue("isDelete", std::int64_t(0));
        }
        if (!context->save().isOk())
            std::abort();
        FrequentExpenseCategoryControl counters;
        for (int i = 0; i < kCounters; ++i) {
            for (int use = 0; use <= i; ++use) {
                if (!counters.updateCount("Category " + std::to_string(100 + i * 5)).isOk())
                    std::abort();
            }
        }
    }
    ~CategoryStore() { StoreContext::set(nullptr); }

    bench::ScratchHome home;
    std::shared_ptr<data::Context> context;
};

struct Screen {
    Screen()
        : driver("iPhone 6", 2)
    {
        base::Locale::setCurrent(base::Locale("en_US"));
        ui::Animator::setInstant(true);
        AppThemeConfig::instance().setTheme("Tallibo Light");
        window = driver.showInWindow(std::make_shared<ui::View>());
        bitmap = std::make_unique<gfx::Bitmap>(gfx::Bitmap::withPointSize(window->bounds().size, 2));
    }

    void draw()
    {
        window->layoutIfNeeded();
        gfx::Context context(*bitmap);
        ui::Renderer::drawWindow(*window, context);
    }

    std::shared_ptr<SelectAllCategoriesView> open()
    {
        auto picker = SelectAllCategoriesView::create(window->bounds(), "Category 150", true);
        window->addSubview(picker);
        while (picker->isLoading()) {
            driver.pumpUntilIdle();
            if (picker->isLoading())
                std::this_thread::yield();
        }
        draw();
        return picker;
    }

    host::Driver driver;
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<gfx::Bitmap> bitmap;
};

void BM_CategoryGridOpen(benchmark::State& state)
{
    CategoryStore store;
    Screen screen;
    for (auto _ : state) {
        auto picker = screen.open();
        state.PauseTiming();
        picker->removeFromSuperview();
        screen.driver.pumpUntilIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CategoryGridOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CategoryGridScrollFrame(benchmark::State& state)
{
    CategoryStore store;
    Screen screen;
    auto picker = screen.open();
    auto& grid = picker->collectionView();
    double bottom = std::max(0.0, grid.contentSize().height - grid.bounds().size.height);
    double offset = 0;
    double step = 24; // a brisk flick at 60 frames a second
    for (auto _ : state) {
        offset += step;
        if (offset > bottom || offset < 0) {
            step = -step;
            offset += 2 * step;
        }
        grid.setContentOffset({ 0, offset });
        screen.draw();
    }
    state.counters["content_height"] = grid.contentSize().height;
}
BENCHMARK(BM_CategoryGridScrollFrame)->Unit(benchmark::kMillisecond);

void BM_CategoryListsThroughTheStore(benchmark::State& state)
{
    CategoryStore store;
    for (auto _ : state) {
        auto lists = CategoryLists::read(true);
        benchmark::DoNotOptimize(lists);
    }
}
BENCHMARK(BM_CategoryListsThroughTheStore)->Unit(benchmark::kMicrosecond);

void BM_CategoryListsPlainSQLite(benchmark::State& state)
{
    CategoryStore store;
    sqlite3* db = bench::openPlain(store.home.path() / "PurseApp.sqlite");
    auto prepare = [&](const char* sql) { return bench::preparePlain(db, sql); };
    auto* categories
        = prepare("SELECT \"name\", \"category\", \"iconIdx\", \"recordUUID\", \"modifiedTime\", "
                  "\"unixTimeStamp\", \"isDelete\" FROM \"ExpenseCategory\" ORDER BY \"category\", \"name\"");
    auto* counters = prepare("SELECT \"name\", \"count\", \"iconIdx\", \"lastAccessedDate\" FROM "
                             "\"FrequentExpenseCategoryRecord\" ORDER BY \"count\" DESC, \"lastAccessedDate\" DESC");
    auto text = [](sqlite3_stmt* statement, int column) { return bench::columnText(statement, column); };
    for (auto _ : state) {
        CategoryLists lists;
        while (sqlite3_step(categories) == SQLITE_ROW) {
            auto group = text(categories, 1);
            if (lists.groups.empty() || lists.groups.back().category_ != group)
                lists.groups.push_back({ group, {} });
            lists.groups.back().subCategories_.push_back(
                { text(categories, 0), text(categories, 3), sqlite3_column_int64(categories, 2), text(categories, 4),
                    text(categories, 5), sqlite3_column_int64(categories, 6) });
        }
        sqlite3_reset(categories);
        while (sqlite3_step(counters) == SQLITE_ROW)
            lists.frequent.push_back({ text(counters, 0), base::Date(sqlite3_column_double(counters, 3)),
                sqlite3_column_int64(counters, 1), sqlite3_column_int64(counters, 2) });
        sqlite3_reset(counters);
        benchmark::DoNotOptimize(lists);
    }
    sqlite3_finalize(categories);
    sqlite3_finalize(counters);
    sqlite3_close(db);
}
BENCHMARK(BM_CategoryListsPlainSQLite)->Unit(benchmark::kMicrosecond);

} // namespace
