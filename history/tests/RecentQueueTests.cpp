#include <deque>
#include <random>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/NotificationCenter.h"

#include "HistoryTestSupport.h"
#include "history/FilterOptions.h"
#include "history/RecentTransList.h"
#include "history/RecentTransactionControl.h"
#include "recurring/RecurringTransactionsControl.h"
#include "store/AccountManager.h"
#include "store/IncomeExpDBInterface.h"
#include "store/StoreEvents.h"
#include "store/TransactionSavedNotice.h"

namespace {

using historytest::HistoryTest;
using historytest::text;
using storetest::at;
using storetest::dec;

class RecentQueue : public HistoryTest { };

std::shared_ptr<data::Object> numbered(const std::shared_ptr<data::Context>& context, int number)
{
    auto row = context->insertNewObject("Expense");
    row->setValue("amount", base::Decimal(number));
    return row;
}

std::string amounts(const std::vector<std::shared_ptr<data::Object>>& rows)
{
    std::string result;
    for (const auto& row : rows)
        result += row->decimal("amount").toString() + " ";
    return result;
}

TEST_F(RecentQueue, WrapsAroundAgainstASimpleModel)
{
    VlxCQueue queue(10);
    for (int i = 1; i <= 11; ++i)
        EXPECT_TRUE(queue.insert(numbered(context, i)));
    EXPECT_EQ(amounts(queue.getAll()), "2 3 4 5 6 7 8 9 10 11 ");

    // Many wraps of a small queue, checked against a deque that drops its oldest when full.
    VlxCQueue small(3);
    std::deque<int> model;
    std::mt19937 random(7);
    for (int step = 0; step < 400; ++step) {
        if (random() % 3 == 0) {
            auto removed = small.remove();
            if (model.empty()) {
                EXPECT_FALSE(removed);
            } else {
                ASSERT_TRUE(removed);
                EXPECT_EQ(removed->decimal("amount"), base::Decimal(model.front()));
                model.pop_front();
            }
        } else {
            small.insert(numbered(context, step));
            if (model.size() == 3)
                model.pop_front();
            model.push_back(step);
        }
        std::string expected;
        for (int value : model)
            expected += std::to_string(value) + " ";
        ASSERT_EQ(amounts(small.getAll()), expected) << "step " << step;
    }
    context->rollback();
}

TEST_F(RecentQueue, SnapshotHoldsTheTenNewestUpToNow)
{
    for (int day = 1; day <= 3; ++day)
        income("100", at(2026, 1, day * 4, 9));
    for (int day = 1; day <= 12; ++day)
        expense("1", at(2026, 1, day, 10));
    expense("2", at(2026, 1, 16, 10)); // tomorrow
    EXPECT_FALSE(RecentTransList::getInstance().get("Cash-id"));
    RecentTransactionControl().refreshRecentQueueForAccount(account);
    auto queue = RecentTransList::getInstance().get("Cash-id");
    ASSERT_TRUE(queue);
    std::vector<std::string> dates;
    for (const auto& row : queue->getAll())
        dates.push_back(row->entityName().substr(0, 1) + " " + text(row->date("date")).substr(5, 5));
    EXPECT_EQ(dates,
        (std::vector<std::string> { "E 01-12", "I 01-12", "E 01-11", "E 01-10", "E 01-09", "E 01-08", "I 01-08",
            "E 01-07", "E 01-06", "E 01-05" }));
}

TEST_F(RecentQueue, DeletedRowsLeaveTheSnapshot)
{
    // A deleted row used to stay in the snapshot until the next refresh.
    auto gone = expense("5", at(2026, 1, 10));
    expense("6", at(2026, 1, 11));
    RecentTransactionControl().refreshRecentQueueForAccount(account);
    ExpenseControl().deleteExpense(gone);
    ASSERT_TRUE(context->save().isOk());
    EXPECT_EQ(amounts(RecentTransList::getInstance().get("Cash-id")->getAll()), "6 ");
}

TEST_F(RecentQueue, StoreSavesRefreshTheSnapshot)
{
    RecentTransactionControl().refreshRecentQueueForAccount(account); // an empty snapshot, made before
    auto row
        = ExpenseControl().addNewExpenseWithAmount(dec("9"), "Food", at(2026, 1, 14), "None", "", nullptr, account);
    ASSERT_TRUE(ExpenseControl().saveExpense(row).isOk());
    auto queue = RecentTransactionControl().recentQueueForAccount(account);
    ASSERT_TRUE(queue);
    EXPECT_EQ(amounts(queue->getAll()), "9 ");
    EXPECT_EQ(RecentTransList::getInstance().get("Cash-id"), queue) << "published for the other readers";
}

// Used to go wrong: the snapshot was refreshed by hand after some writes (17 calls in six
// folders) and not after others, so after a recurring catch-up, a write of another thread or a
// reset it showed what the store no longer held until something else refreshed it. Every write
// of the store now shows in the next read, whoever made it, and nothing refreshes by hand.
TEST_F(RecentQueue, TheNextReadShowsEveryWriteOfTheStore)
{
    makeCategory("ExpenseCategory", "Food");
    expense("5", at(2026, 1, 10, 9));
    auto first = RecentTransactionControl().recentQueueForAccount(account);
    ASSERT_EQ(amounts(first->getAll()), "5 ");
    EXPECT_EQ(RecentTransactionControl().recentQueueForAccount(account), first) << "no save, no rebuild";

    std::shared_ptr<data::Object> written;
    struct Write {
        const char* who;
        std::function<void()> write;
        const char* shown; // the snapshot's amounts afterwards, newest first
    };
    const Write writes[] = {
        { "the write facade",
            [&] {
                ExpenseData record;
                record.accounts_ = account;
                record.amount_ = dec("7");
                record.category_ = "Food";
                record.date_ = at(2026, 1, 11, 9);
                record.lastRecurringDate_ = record.date_;
                ASSERT_TRUE(IncomeExpDBInterface().saveExpense(record).isOk());
            },
            "7 5 " },
        { "another thread",
            [&] {
                std::thread([&] {
                    context->performAndWait([&] {
                        written = IncomeControl().addNewIncomeWithAmount(
                            dec("100"), "Salary", at(2026, 1, 12, 9), "None", "", nullptr, account);
                        EXPECT_TRUE(context->save().isOk());
                    });
                }).join();
            },
            "100 7 5 " },
        { "a deletion",
            [&] {
                IncomeControl().deleteIncome(written);
                ASSERT_TRUE(context->save().isOk());
            },
            "7 5 " },
        { "a recurring catch-up",
            [&] {
                ExpenseData record;
                record.accounts_ = account;
                record.amount_ = dec("3");
                record.category_ = "Bus";
                record.date_ = at(2026, 1, 13, 8);
                record.lastRecurringDate_ = record.date_;
                record.recurringType_ = RepeatType::Daily;
                record.isRecurring_ = true;
                context->performAndWait([&] {
                    ASSERT_TRUE(IncomeExpDBInterface().addExpenseRecurring(record));
                    ASSERT_TRUE(context->save().isOk());
                });
                ASSERT_EQ(
                    RecurringTransactionsControl().updateRecurringTransForAccount(account), RecurringPassResult::Done);
            },
            "3 3 7 5 " }, // the two days after the template's last booked date, up to now
        { "an account reset", [&] { ASSERT_TRUE(AccountManager().resetAccount(account).isOk()); }, "" },
    };
    for (const auto& w : writes) {
        w.write();
        EXPECT_EQ(amounts(RecentTransactionControl().recentQueueForAccount(account)->getAll()), w.shown) << w.who;
    }
}

// A row dated ahead (the recurring engine books months ahead) enters the snapshot when its time
// comes, with no write in between: a timer used to refresh the default account's snapshot every
// two seconds for it.
TEST_F(RecentQueue, ARowDatedAheadShowsWhenItsTimeComes)
{
    expense("5", at(2026, 1, 10, 9));
    expense("8", at(2026, 1, 16, 9)); // tomorrow
    EXPECT_EQ(amounts(RecentTransactionControl().recentQueueForAccount(account)->getAll()), "5 ");
    base::Clock::set(at(2026, 1, 16, 8, 59));
    EXPECT_EQ(amounts(RecentTransactionControl().recentQueueForAccount(account)->getAll()), "5 ");
    base::Clock::set(at(2026, 1, 16, 9));
    EXPECT_EQ(amounts(RecentTransactionControl().recentQueueForAccount(account)->getAll()), "8 5 ");
}

TEST_F(RecentQueue, RegistryIsSafeFromSeveralThreads)
{
    for (int day = 1; day <= 12; ++day)
        expense("1", at(2026, 1, day, 10));
    std::vector<std::thread> threads;
    std::atomic<int> seen { 0 };
    for (int i = 0; i < 6; ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < 40; ++round) {
                if (i % 2 == 0) {
                    RecentTransactionControl().refreshRecentQueueForAccount(account);
                } else if (auto queue = RecentTransList::getInstance().get("Cash-id")) {
                    seen += static_cast<int>(queue->getAll().size());
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(RecentTransList::getInstance().get("Cash-id")->getAll().size(), 10u);
    EXPECT_EQ(seen.load() % 10, 0); // readers only ever see whole snapshots
}

TEST(HistoryFilter, StoredKindsAndDates)
{
    auto& defaults = base::Defaults::standard();
    // First launch: month and now, both stored.
    EXPECT_EQ(FilterOptions::getHistoryFilterType(), 2);
    EXPECT_EQ(defaults.integerForKey("kHistoryFilterType"), 2);
    EXPECT_EQ(FilterOptions::getHistoryFilterDate(), base::Clock::now());
    EXPECT_EQ(defaults.dateForKey("kHistoryFilterDate"), base::Clock::now());

    // A stored day used to read back as month.
    auto& filter = FilterOptions::instance();
    filter.setHistoryFilterType(0);
    filter.setHistoryFilterDate(at(2025, 8, 8));
    EXPECT_EQ(FilterOptions::getHistoryFilterType(), 0);
    EXPECT_EQ(FilterOptions::getHistoryFilterDate(), at(2025, 8, 8));

    // The entry forms move the shown date only.
    filter.setDate_(base::Clock::now());
    EXPECT_EQ(filter.date_(), base::Clock::now());
    EXPECT_EQ(FilterOptions::getHistoryFilterDate(), at(2025, 8, 8));
}

// The forms do not know History: they post the time of a save, and the shown date follows it
// while the stored one stays where History last stepped. Other posts move nothing.
TEST(HistoryFilter, FollowsTheNoticeOfASave)
{
    auto& filter = FilterOptions::instance();
    filter.setHistoryFilterDate(at(2025, 8, 8));
    TransactionSavedNotice::post(at(2025, 9, 1, 10));
    EXPECT_EQ(filter.date_(), at(2025, 9, 1, 10));
    EXPECT_EQ(FilterOptions::getHistoryFilterDate(), at(2025, 8, 8)) << "the stored date stays";

    auto& center = base::NotificationCenter::defaultCenter();
    center.post(TransactionSavedNotice::kNotificationName);
    center.post("AnotherNotification", {}, { { TransactionSavedNotice::kDateKey, base::Value(at(2024, 1, 1)) } });
    EXPECT_EQ(filter.date_(), at(2025, 9, 1, 10)) << "a post without a time, or of another name, moves nothing";
}

} // namespace
