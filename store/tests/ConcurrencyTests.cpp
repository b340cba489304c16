#include <thread>

#include "StoreTestSupport.h"
#include "store/AccountManager.h"
#include "store/HistoryControl.h"
#include "store/IncomeExpDBInterface.h"

namespace {

using storetest::at;
using storetest::dec;
using storetest::StoreTest;

class Concurrency : public StoreTest { };

// Screens save on the main thread while the recurring pass writes from a background queue; every
// step goes through the context's lock, so no save is lost and the cached total stays exact.
TEST_F(Concurrency, SavesFromSeveralThreadsAllLand)
{
    auto account = makeAccount("Cash", 1);
    makeCategory("ExpenseCategory", "Food");
    makeCategory("ExpenseCategory", "Fuel");
    constexpr int kThreads = 4;
    constexpr int kSavesPerThread = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kSavesPerThread; ++i) {
                ExpenseData record;
                record.accounts_ = account;
                record.amount_ = dec("0.01");
                record.category_ = t % 2 ? "Food" : "Fuel";
                record.date_ = at(2026, 1, 1 + i % 14);
                EXPECT_TRUE(IncomeExpDBInterface().saveExpense(record));
                (void)HistoryControl().getHistoryForMonth(base::Clock::now(), account);
                if (i % 10 == 0) {
                    EXPECT_TRUE(AccountManager().updateAccountBalance().isOk());
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(countOf("Expense"), static_cast<std::size_t>(kThreads * kSavesPerThread));
    EXPECT_EQ(account->decimal("totalExpense").toString(), "1");
    EXPECT_FALSE(context->hasChanges());
}

} // namespace
