#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/data/tests/TestModel.h"

namespace {

using data::Expression;
using data::FetchRequest;
using data::Predicate;
using data::testing::day;
using data::testing::StoreTest;

using Concurrency = StoreTest;

// Eight threads share one context: each inserts rows of its own category, fetches and sums them,
// changes one, and saves now and then. Nothing may crash and no row may go missing.
TEST_F(Concurrency, EightThreadsInsertFetchAndSaveOnOneContext)
{
    constexpr int kThreads = 8;
    const auto duration = std::chrono::seconds(3);
    constexpr int kLeastRows = 12;
    auto account = addAccount("Shared");
    ASSERT_TRUE(context->save().isOk());

    std::atomic<int> failures = 0;
    std::vector<int> inserted(kThreads, 0);
    std::vector<std::thread> threads;
    auto deadline = std::chrono::steady_clock::now() + duration;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::string category = "Thread " + std::to_string(t);
            FetchRequest mine("Expense");
            mine.setPredicate(Predicate::format("category == %@ AND account = %@", { category, account }));
            FetchRequest total("Expense");
            total.setPredicate(Predicate::format("category == %@", { category }));
            total.setPropertiesToFetch({ { "sum", Expression::sum("amount") } });
            // Three seconds, and at least a dozen rows each however busy the machine is, so that
            // the threads' saves always meet each other's work.
            while (std::chrono::steady_clock::now() < deadline || inserted[t] < kLeastRows) {
                // Built under the lock in one go, so no other thread's save meets it half-made.
                context->performAndWait([&] {
                    auto expense = context->insertNewObject("Expense");
                    expense->setValue("amount", 1);
                    expense->setValue("category", category);
                    expense->setValue("date", day(inserted[t] % 30));
                    expense->setValue("account", account);
                });
                ++inserted[t];

                base::Status error;
                auto rows = context->executeFetchEx(mine, error);
                auto sums = context->executeDictionaryFetchEx(total, error);
                bool sumMatches = sums.size() == 1 && sums[0]["sum"].decimal()
                    && *sums[0]["sum"].decimal() == base::Decimal(inserted[t]);
                if (!error.isOk() || static_cast<int>(rows.size()) != inserted[t] || !sumMatches)
                    ++failures;
                if (!rows.empty())
                    rows.front()->setValue("comments", "seen by " + category);
                if (inserted[t] % 7 == 0 && !context->save().isOk())
                    ++failures;
                (void)account->objects("expense").size();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    ASSERT_TRUE(context->save().isOk());
    EXPECT_EQ(failures.load(), 0);

    int expected = 0;
    for (int count : inserted)
        expected += count;
    ASSERT_NO_FATAL_FAILURE(open()); // count from the file itself, through a fresh store and context
    base::Status error;
    for (int t = 0; t < kThreads; ++t) {
        FetchRequest request("Expense");
        request.setPredicate(Predicate::format("category == %@", { "Thread " + std::to_string(t) }));
        EXPECT_EQ(context->countForFetchRequest(request, error), inserted[t]) << t;
    }
    EXPECT_EQ(context->countForFetchRequest(FetchRequest("Expense"), error), expected);
}

} // namespace
