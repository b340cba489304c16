#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/data/tests/TestModel.h"

namespace {

using data::FetchRequest;
using data::testing::day;
using data::testing::StoreTest;
using SteadyClock = std::chrono::steady_clock;

// How long a test waits for another thread to get on (a commit, a start): generous, as a loaded
// machine may leave a thread without a turn for a long while.
constexpr auto kProgressBound = std::chrono::seconds(20);

// Another program on the store's file: a connection of its own, on a thread of its own.
class OtherProgram {
public:
    explicit OtherProgram(const std::filesystem::path& path)
    {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        sqlite3_busy_timeout(db_, 30000);
    }
    ~OtherProgram()
    {
        stop();
        sqlite3_close(db_);
    }

    // Commits one expense at a time, without a pause, as a script with autocommit inserts does,
    // until stop(). Returns once the first commits are in.
    void commitWithoutPause()
    {
        thread_ = std::thread([this] {
            while (!stopping_) {
                if (sqlite3_exec(db_, "INSERT INTO Expense (amount, category, date) VALUES ('1', 'Outside', 0)",
                        nullptr, nullptr, nullptr)
                    == SQLITE_OK)
                    ++commits_;
            }
        });
        for (int commit = 0; commit < 5; ++commit)
            ASSERT_TRUE(commitsAgain()) << "the other program made " << commits_ << " commits and no more";
    }
    // Waits for one more commit than the other program has made so far: true once it is in, false
    // when none came within kProgressBound (the program stopped, or its commits fail).
    [[nodiscard]] bool commitsAgain() const
    {
        const int seen = commits_;
        const auto deadline = SteadyClock::now() + kProgressBound;
        while (commits_ == seen) {
            if (SteadyClock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return true;
    }
    // Holds the write lock in a transaction of its own until stop(), as a program stuck in one does.
    void holdTheWriteLock() { ASSERT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK); }

    void stop()
    {
        stopping_ = true;
        if (thread_.joinable())
            thread_.join();
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

private:
    sqlite3* db_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stopping_ { false };
    std::atomic<int> commits_ { 0 };
};

// Sets the store's write-wait bound for one test, and back after it.
class WriteWaitBound {
public:
    explicit WriteWaitBound(std::chrono::milliseconds bound)
        : was_(data::Store::writeWaitBound())
    {
        data::Store::setWriteWaitBound(bound);
    }
    ~WriteWaitBound() { data::Store::setWriteWaitBound(was_); }

private:
    const std::chrono::milliseconds was_;
};

using WriteLock = StoreTest;

// Used to go wrong: with another program committing one row at a time without pause, 3 of 10 saves
// failed after 5 s with "database is locked": SQLite's busy handler slept in growing steps and
// lost the lock to the next commit every time it woke. A write tries again every moment and takes
// the lock in a gap between two commits, within the bound, whether the window's thread writes at
// once or a worker waits for the lock (performWriting): a write still waiting at the bound is
// refused, so every write saved is the proof. (How long a write takes in all, with its flushes, is
// the loaded machine's business: it is not timed.) Each write is made while the other program is
// known to be committing: its count moves right before the write and again right after it, however
// long a loaded machine leaves its thread without a turn.
TEST_F(WriteLock, AWriteIsNeverRefusedWhileAnotherProgramCommitsWithoutPause)
{
    const auto bound = std::chrono::milliseconds(2000);
    WriteWaitBound shorter(bound);
    auto home = addAccount("Home");
    ASSERT_TRUE(context->save().isOk());
    OtherProgram other(path());
    ASSERT_NO_FATAL_FAILURE(other.commitWithoutPause());

    constexpr int kWrites = 12;
    int saved = 0;
    for (int i = 0; i < kWrites; ++i) {
        const bool onWorker = i % 2 == 1;
        const std::string which = "write " + std::to_string(i) + (onWorker ? " (on a worker)" : "");
        ASSERT_TRUE(other.commitsAgain()) << "the other program stopped committing before " << which;
        base::Status status;
        auto write = [&] {
            addExpense(home, "2", "Mine", day(i));
            status = context->save();
        };
        if (onWorker) {
            base::Status waited;
            std::thread worker([&] { waited = context->performWriting(write); });
            worker.join();
            if (!waited)
                status = waited;
        } else {
            write();
        }
        EXPECT_TRUE(status.isOk()) << which << ": " << status.message();
        if (status.isOk())
            ++saved;
        else
            context->rollback();
        ASSERT_TRUE(other.commitsAgain()) << "the other program stopped committing after " << which;
    }
    other.stop();
    EXPECT_EQ(saved, kWrites);
    FetchRequest mine("Expense");
    mine.setPredicate(data::Predicate::format("category == 'Mine'"));
    EXPECT_EQ(fetch(mine).size(), std::size_t(kWrites));
}

// A worker waiting for a lock another program holds leaves the context to the other threads: the
// window's thread reads it again and again while the worker still waits, rather than once the wait
// is over. (How long one read takes is the scheduler's business on a loaded machine, so the reads
// are counted, not timed.) Past the bound the wait ends as Unavailable without running the work,
// and nothing of it is pending; once the lock is free the same work is saved.
TEST_F(WriteLock, AWorkerWaitingForTheLockLeavesTheContextFreeAndGivesUpAtTheBound)
{
    const auto bound = std::chrono::milliseconds(3000);
    WriteWaitBound shorter(bound);
    auto home = addAccount("Home");
    ASSERT_TRUE(context->save().isOk());
    OtherProgram stuck(path());
    stuck.holdTheWriteLock();

    std::atomic<bool> waiting { true };
    bool ran = false;
    base::Status waited;
    const auto started = SteadyClock::now();
    std::thread worker([&] {
        waited = context->performWriting([&] { ran = true; });
        waiting = false;
    });
    int readsWhileWaiting = 0;
    while (waiting) {
        EXPECT_EQ(fetch(FetchRequest("Account")).size(), 1u);
        if (waiting)
            ++readsWhileWaiting;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
    const auto took = SteadyClock::now() - started;
    EXPECT_GE(readsWhileWaiting, 3) << "the window's thread read the context only " << readsWhileWaiting
                                    << " times while the worker waited";
    EXPECT_FALSE(ran);
    EXPECT_EQ(waited.kind(), base::Status::Kind::Unavailable) << waited.message();
    EXPECT_GE(took, bound);
    EXPECT_LT(took, bound * 3) << "it gave up at the bound, not long after";
    EXPECT_FALSE(context->hasChanges());

    stuck.stop();
    base::Status lockTaken, saved;
    std::thread again([&] {
        lockTaken = context->performWriting([&] {
            addExpense(home, "4", "After", day(1));
            saved = context->save();
        });
    });
    again.join();
    EXPECT_TRUE(lockTaken.isOk()) << lockTaken.message();
    EXPECT_TRUE(saved.isOk()) << saved.message();
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(render(fetch(FetchRequest("Expense"))), "After 4");
}

// A worker waiting for the lock takes it as soon as the other program lets it go, well before the
// bound.
TEST_F(WriteLock, AWorkerTakesTheLockAsSoonAsTheOtherProgramLetsGo)
{
    WriteWaitBound longer(std::chrono::milliseconds(20000));
    auto home = addAccount("Home");
    ASSERT_TRUE(context->save().isOk());
    OtherProgram stuck(path());
    stuck.holdTheWriteLock();
    base::Status lockTaken, saved;
    SteadyClock::time_point savedAt;
    std::atomic<bool> started { false };
    std::thread worker([&] {
        started = true;
        lockTaken = context->performWriting([&] {
            addExpense(home, "4", "Waited", day(1));
            saved = context->save();
        });
        savedAt = SteadyClock::now();
    });
    // The worker has a moment to begin its wait once its thread runs, which a loaded machine may
    // put off.
    const auto deadline = SteadyClock::now() + kProgressBound;
    while (!started && SteadyClock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(started) << "the worker's thread never ran";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto released = SteadyClock::now();
    stuck.stop();
    worker.join();
    EXPECT_TRUE(lockTaken.isOk()) << lockTaken.message();
    EXPECT_TRUE(saved.isOk()) << saved.message();
    EXPECT_LT(savedAt - released, std::chrono::milliseconds(2000))
        << "saved " << std::chrono::duration_cast<std::chrono::milliseconds>(savedAt - released).count()
        << " ms after the lock was let go";
}

} // namespace
