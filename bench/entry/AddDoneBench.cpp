// Done on the add screen over a store of 100,000 transactions (argument 0: the category of the
// last Done again; 1: another category, which the form then remembers on disk): the expense form saves its row
// (insert, category counter, one save), the frame's answer runs (the default account's recurring
// pass), the account pager under the screen follows the store's announcement of the save and
// refreshes its balances, and the window is laid out and drawn again at scale 1. Beside
// it, plain SQLite doing the store's share on the same rows with the same indexes: the insert and
// the account's cached total in one transaction, the ten newest rows of each kind up to now, and
// the accounts read back with their totals.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/base/Locale.h"
#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/host/Driver.h"
#include "platform/ui/Animator.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"

#include "accounts/AmountFormatter.h"
#include "bench/BenchFrame.h"
#include "bench/BenchStore.h"
#include "bench/PlainSQLite.h"
#include "entry/screens/forms/IncExpTransactionViewController.h"
#include "entry/screens/forms/IncomeExpenseViewCtrlDelegate.h"
#include "history/screens/AccountViewCtrl.h"
#include "interface/AppFrame.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "recurring/RecurringTransactionsControl.h"
#include "store/AccountManager.h"
#include "store/IncomeExpDBInterface.h"
#include "store/StoreContext.h"
#include "store/StoreEvents.h"

namespace {

constexpr int kRows = 100'000;
constexpr double kNow = 1768478400; // 2026-01-15 12:00 UTC
constexpr double kStart = 1672531200; // 2023-01-01

// The app's frame as the add screen and the pager see it, answering Done as the root controller
// does: the default account's recurring pass. The pager follows the store's announcement of the
// save.
class BenchFrame : public bench::Frame, public IncomeExpenseViewCtrlDelegate {
public:
    std::shared_ptr<base::NumberFormatter> amountFormatter() const override { return formatter; }
    void didCompleteIncomeExpense() override
    {
        (void)RecurringTransactionsControl().updateRecurringTransForAccount(account);
    }

    std::shared_ptr<base::NumberFormatter> formatter;
};

struct Fixture {
    bench::ScratchHome home { "entry-done", kNow };
    std::shared_ptr<data::Context> context = bench::openPurseAppStore(home.path() / "PurseApp.sqlite");
    std::shared_ptr<data::Object> account;
    std::shared_ptr<data::Object> other;

    Fixture()
    {
        StoreContext::set(context);
        account = AccountManager().addAccountWithName("Cash", base::Date(kStart), "USD", 1);
        other = AccountManager().addAccountWithName("Bank", base::Date(kStart), "USD", 0);
        if (!account || !other)
            std::abort();
        bench::insertTransactions(*context, kRows, kStart, kNow + 30 * 86400.0, account, other);
        if (!AccountManager().updateAccountBalance().isOk())
            std::abort();
    }
    ~Fixture() { StoreContext::set(nullptr); }
};

Fixture& sharedFixture()
{
    static Fixture fixture;
    return fixture;
}

void doneToSavedRowAndRefreshedPager(benchmark::State& state)
{
    auto& fixture = sharedFixture();
    base::Locale::setCurrent(base::Locale("en_US"));
    ui::Animator::setInstant(true);
    AppThemeConfig::instance().setTheme("Tallibo Light");
    AppSettingManager::setLastUsedSpendingType("Expense");
    host::Driver driver("iPhone 6", 1);
    auto frame = std::make_shared<BenchFrame>();
    frame->account = fixture.account;
    frame->formatter = AmountFormatter().getNumberFormatter(fixture.account);
    auto pager = std::make_shared<AccountViewCtrl>();
    pager->setRootViewCtrl_(frame);
    auto navigation = ui::NavigationController::withRootViewController(pager);
    auto window = std::make_shared<ui::Window>();
    ui::setRootViewController(*window, navigation);
    window->makeKeyAndVisible();
    driver.pumpUntilIdle();
    auto bitmap = gfx::Bitmap::withPointSize(window->bounds().size, 1);

    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_shared<IncExpTransactionViewController>();
        screen->setRootViewCtrl_(frame);
        screen->setTransactionDelegate(frame);
        navigation->presentViewController(screen, false);
        driver.pumpUntilIdle();
        screen->visibleForm().didAmountEntered(base::Decimal::fromString("12.50").value());
        // 0: the category of the last Done again; 1: another one, which is remembered on disk.
        screen->visibleForm().didSelectCategory(state.range(0) == 1 && state.iterations() % 2 ? "Rent" : "Food", 0);
        state.ResumeTiming();

        screen->doneButtonTapped();
        driver.pumpUntilIdle(); // the store announces the save on the main queue; the pager follows
        window->layoutIfNeeded();
        gfx::Context context(bitmap);
        ui::Renderer::drawWindow(*window, context);

        state.PauseTiming();
        if (navigation->presentedViewController())
            std::abort(); // Done did not save
        driver.pumpUntilIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(doneToSavedRowAndRefreshedPager)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(50);

// The store's share on plain SQLite, for comparison.
void doneStoreWorkPlainSQLite(benchmark::State& state)
{
    auto& fixture = sharedFixture();
    sqlite3* db = bench::openPlain(fixture.home.path() / "PurseApp.sqlite", SQLITE_OPEN_READWRITE);
    auto prepare = [&](const std::string& sql) { return bench::preparePlain(db, sql); };
    auto* insert
        = prepare("INSERT INTO \"Expense\" (\"amount\", \"category\", \"date\", \"creationDate\", "
                  "\"notification\", \"comments\", \"account\") VALUES ('12.50', 'Food', ?, ?, 'None', '', ?)");
    sqlite3_stmt* recent[2] = {
        prepare("SELECT \"_id\", \"amount\", \"date\" FROM \"Income\" WHERE \"account\" = ? AND \"date\" <= ? "
                "ORDER BY \"date\" DESC LIMIT 10"),
        prepare("SELECT \"_id\", \"amount\", \"date\" FROM \"Expense\" WHERE \"account\" = ? AND \"date\" <= ? "
                "ORDER BY \"date\" DESC LIMIT 10"),
    };
    auto* readTotal = prepare("SELECT \"totalExpense\" FROM \"Account\" WHERE \"_id\" = ?");
    auto* writeTotal = prepare("UPDATE \"Account\" SET \"totalExpense\" = ? WHERE \"_id\" = ?");
    auto* accounts = prepare("SELECT \"_id\", \"name\", \"currencyCode\", \"totalIncome\", \"totalExpense\" FROM "
                             "\"Account\" ORDER BY \"_id\"");
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_double(insert, 1, kNow);
        sqlite3_bind_double(insert, 2, kNow);
        sqlite3_bind_int64(insert, 3, fixture.account->id());
        if (sqlite3_step(insert) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(insert);
        base::Decimal total;
        sqlite3_bind_int64(readTotal, 1, fixture.account->id());
        if (sqlite3_step(readTotal) == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(readTotal, 0));
            total = base::Decimal::fromString(text ? text : "0").value_or(base::Decimal());
        }
        sqlite3_reset(readTotal);
        total += base::Decimal::fromString("12.50").value();
        auto totalText = total.toString();
        sqlite3_bind_text(writeTotal, 1, totalText.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(writeTotal, 2, fixture.account->id());
        if (sqlite3_step(writeTotal) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(writeTotal);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        for (auto* statement : recent) {
            sqlite3_bind_int64(statement, 1, fixture.account->id());
            sqlite3_bind_double(statement, 2, kNow);
            while (sqlite3_step(statement) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, 1));
            sqlite3_reset(statement);
        }
        while (sqlite3_step(accounts) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(accounts, 4));
        sqlite3_reset(accounts);
    }
    sqlite3_finalize(insert);
    for (auto* statement : recent)
        sqlite3_finalize(statement);
    for (auto* statement : { readTotal, writeTotal, accounts })
        sqlite3_finalize(statement);
    sqlite3_close(db);
}
BENCHMARK(doneStoreWorkPlainSQLite)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

namespace {

// Shares of Done on their own: 0 the save, 1 the recurring pass, 2 the pager's refresh and layout,
// 3 the remembered category written to the preferences (which waits for the disk).
void doneShares(benchmark::State& state)
{
    auto& fixture = sharedFixture();
    base::Locale::setCurrent(base::Locale("en_US"));
    ui::Animator::setInstant(true);
    host::Driver driver("iPhone 6", 1);
    auto frame = std::make_shared<BenchFrame>();
    frame->account = fixture.account;
    frame->formatter = AmountFormatter().getNumberFormatter(fixture.account);
    auto pager = std::make_shared<AccountViewCtrl>();
    pager->setRootViewCtrl_(frame);
    auto navigation = ui::NavigationController::withRootViewController(pager);
    auto window = std::make_shared<ui::Window>();
    ui::setRootViewController(*window, navigation);
    window->makeKeyAndVisible();
    driver.pumpUntilIdle();
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0: {
            ExpenseData record;
            record.accounts_ = fixture.account;
            record.amount_ = base::Decimal(3);
            record.category_ = "Food";
            record.date_ = base::Date(kNow);
            record.lastRecurringDate_ = record.date_;
            if (!IncomeExpDBInterface().saveExpense(record))
                std::abort();
            break;
        }
        case 1:
            (void)RecurringTransactionsControl().updateRecurringTransForAccount(fixture.account);
            break;
        case 3:
            AppSettingManager::setLastSelectedExpenseCategory(state.iterations() % 2 ? "Food" : "Rent");
            break;
        default:
            base::NotificationCenter::defaultCenter().post(StoreEvents::kStoreDidChangeNotificationName);
            window->layoutIfNeeded();
            break;
        }
    }
}
BENCHMARK(doneShares)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
