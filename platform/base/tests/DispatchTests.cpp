#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Timer.h"
#include "platform/base/testing/TestEnvironment.h"

namespace {

using base::Dispatch;
using base::Timer;

// The offset from the test epoch, for readable deadlines.
std::optional<double> deadlineOffset(const base::MainQueue& queue)
{
    auto deadline = queue.nextDeadline();
    if (!deadline)
        return std::nullopt;
    return deadline->timeIntervalSince1970() - base::testing::kTestEpoch;
}

TEST(MainQueue, RunsClosuresInOrderOnlyWhenPumped)
{
    base::MainQueue queue;
    std::string trace;
    queue.async([&] {
        trace += "a";
        queue.async([&] { trace += "c"; }); // added during a pump: waits for the next one
    });
    queue.async([&] { trace += "b"; });
    EXPECT_EQ(trace, "");
    EXPECT_EQ(deadlineOffset(queue), 0.0);

    EXPECT_EQ(queue.runPending(), 2u);
    EXPECT_EQ(trace, "ab");
    EXPECT_EQ(queue.runUntilIdle(), 1u);
    EXPECT_EQ(trace, "abc");
    EXPECT_EQ(queue.runUntilIdle(), 0u);
    EXPECT_EQ(queue.nextDeadline(), std::nullopt);
}

TEST(MainQueue, AfterFiresOnlyOnceTheClockPassesTheDeadlineAndTheQueueIsPumped)
{
    base::MainQueue queue;
    std::string trace;
    queue.after(10, [&] { trace += "10 "; });
    queue.after(2.5, [&] { trace += "2.5 "; });
    queue.after(-1, [&] { trace += "now "; }); // a negative delay means "as soon as possible"
    EXPECT_EQ(deadlineOffset(queue), 0.0);

    EXPECT_EQ(queue.runUntilIdle(), 1u);
    EXPECT_EQ(trace, "now ");
    EXPECT_EQ(deadlineOffset(queue), 2.5);

    base::Clock::advance(2.4);
    EXPECT_EQ(queue.runUntilIdle(), 0u);
    base::Clock::advance(0.1);
    EXPECT_EQ(trace, "now ") << "nothing runs without a pump";
    EXPECT_EQ(queue.runUntilIdle(), 1u);
    EXPECT_EQ(trace, "now 2.5 ");
    EXPECT_EQ(deadlineOffset(queue), 10.0);

    base::Clock::advance(100);
    EXPECT_EQ(queue.runUntilIdle(), 1u);
    EXPECT_EQ(trace, "now 2.5 10 ");
    EXPECT_EQ(queue.nextDeadline(), std::nullopt);
}

TEST(MainQueue, WakeUpHookIsCalledOnTheThreadThatAddsWork)
{
    base::MainQueue queue;
    std::atomic<int> wakeUps { 0 };
    std::atomic<bool> wokenOffMainThread { false };
    queue.setWakeUp([&] {
        ++wakeUps;
        if (!Dispatch::isMainThread())
            wokenOffMainThread = true;
    });

    bool ranOnMainThread = false;
    std::thread producer([&] {
        queue.async([&] { ranOnMainThread = Dispatch::isMainThread(); });
        queue.after(5, [] {});
    });
    producer.join();
    EXPECT_EQ(wakeUps.load(), 2);
    EXPECT_TRUE(wokenOffMainThread.load());

    EXPECT_EQ(queue.runPending(), 1u);
    EXPECT_TRUE(ranOnMainThread);

    queue.setWakeUp({});
    queue.async([] {});
    EXPECT_EQ(wakeUps.load(), 2) << "a removed hook is not called";
    queue.runUntilIdle();
}

TEST(MainQueue, WorkAddedFromManyThreadsAllRuns)
{
    base::MainQueue queue;
    std::atomic<int> ran { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                queue.async([&] { ++ran; });
        });
    // Pump while the producers are still adding.
    while (ran.load() < 2000)
        queue.runPending();
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(queue.runUntilIdle(), 0u);
    EXPECT_EQ(ran.load(), 2000);
}

// Every timer test leaves the shared main queue empty, so later tests start clean.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Dispatch::main().nextDeadline(), std::nullopt); }
    void TearDown() override
    {
        for (auto& timer : timers)
            timer->invalidate();
        Dispatch::main().runUntilIdle();
        EXPECT_EQ(Dispatch::main().nextDeadline(), std::nullopt);
    }
    std::vector<std::shared_ptr<Timer>> timers;
};

TEST_F(TimerTest, RepeatingTimerFiresEachIntervalSkipsMissedOnesAndStopsWhenInvalidated)
{
    std::vector<double> firedAt;
    auto timer = Timer::scheduled(2, Timer::Repeats::Yes,
        [&] { firedAt.push_back(base::Clock::now().timeIntervalSince1970() - base::testing::kTestEpoch); });
    timers.push_back(timer);
    EXPECT_EQ(deadlineOffset(Dispatch::main()), 2.0);

    Dispatch::main().runUntilIdle();
    EXPECT_TRUE(firedAt.empty());
    base::Clock::advance(2);
    Dispatch::main().runUntilIdle();
    base::Clock::advance(2.5); // 4.5: the firing due at 4
    Dispatch::main().runUntilIdle();
    EXPECT_EQ(timer->fireDate().timeIntervalSince1970() - base::testing::kTestEpoch, 6.0);
    base::Clock::advance(7); // 11.5: the firings due at 6, 8 and 10 collapse into one
    Dispatch::main().runUntilIdle();
    EXPECT_EQ(firedAt, (std::vector<double> { 2, 4.5, 11.5 }));
    EXPECT_EQ(deadlineOffset(Dispatch::main()), 12.0);

    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(Dispatch::main().nextDeadline(), std::nullopt);
    base::Clock::advance(100);
    Dispatch::main().runUntilIdle();
    EXPECT_EQ(firedAt.size(), 3u);
}

TEST_F(TimerTest, RunLoopKeepsARepeatingTimerWhoseCallerDroppedIt)
{
    int fired = 0;
    std::weak_ptr<Timer> weak = Timer::scheduled(1, Timer::Repeats::Yes, [&] { ++fired; });
    for (int i = 0; i < 3; ++i) {
        base::Clock::advance(1);
        Dispatch::main().runUntilIdle();
    }
    EXPECT_EQ(fired, 3);
    auto timer = weak.lock();
    ASSERT_TRUE(timer);
    timers.push_back(timer);
}

TEST_F(TimerTest, ActionCanInvalidateItsOwnTimer)
{
    int fired = 0;
    auto timer = Timer::scheduled(1, Timer::Repeats::Yes, [&](Timer& self) {
        if (++fired == 2)
            self.invalidate();
    });
    timers.push_back(timer);
    for (int i = 0; i < 5; ++i) {
        base::Clock::advance(1);
        Dispatch::main().runUntilIdle();
    }
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(TimerTest, OneShotTimerFiresOnceAndFireRunsTheActionEarly)
{
    int oneShot = 0;
    auto once = Timer::scheduled(5, Timer::Repeats::No, [&] { ++oneShot; });
    int repeating = 0;
    auto every = Timer::scheduled(5, Timer::Repeats::Yes, [&] { ++repeating; });
    timers = { once, every };

    // Firing by hand runs the action now; a one-shot timer is then spent, a repeating one keeps
    // its schedule.
    once->fire();
    every->fire();
    EXPECT_EQ(oneShot, 1);
    EXPECT_FALSE(once->isValid());
    EXPECT_TRUE(every->isValid());
    EXPECT_EQ(deadlineOffset(Dispatch::main()), 5.0);

    base::Clock::advance(5);
    Dispatch::main().runUntilIdle();
    EXPECT_EQ(oneShot, 1);
    EXPECT_EQ(repeating, 2);

    auto later = Timer::scheduled(1, Timer::Repeats::No, [&] { ++oneShot; });
    base::Clock::advance(1);
    Dispatch::main().runUntilIdle();
    EXPECT_EQ(oneShot, 2);
    EXPECT_FALSE(later->isValid());
    later->fire();
    EXPECT_EQ(oneShot, 2) << "an invalid timer does not fire";
}

TEST_F(TimerTest, TimerInvalidatedByEarlierWorkOfTheSamePumpDoesNotFire)
{
    int fired = 0;
    auto timer = Timer::scheduled(1, Timer::Repeats::No, [&] { ++fired; });
    timers.push_back(timer);
    base::Clock::advance(1);
    Dispatch::main().async([&] { timer->invalidate(); });
    Dispatch::main().runUntilIdle();
    EXPECT_EQ(fired, 0);
}

TEST(GlobalQueue, RunsWorkConcurrentlyOffTheMainThread)
{
    ASSERT_GE(Dispatch::global().threadCount(), 2u);
    // Each closure waits for the other: they can only both finish if they run at the same time.
    std::latch bothStarted(2);
    std::promise<bool> first, second;
    auto meet = [&](std::promise<bool>& result) {
        bothStarted.count_down();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!bothStarted.try_wait() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        result.set_value(bothStarted.try_wait() && !Dispatch::isMainThread());
    };
    Dispatch::global().async([&] { meet(first); });
    Dispatch::global().async([&] { meet(second); });
    EXPECT_TRUE(first.get_future().get());
    EXPECT_TRUE(second.get_future().get());
}

TEST(GlobalQueue, DestructorFinishesQueuedWork)
{
    std::atomic<int> ran { 0 };
    {
        base::GlobalQueue queue(2);
        for (int i = 0; i < 100; ++i)
            queue.async([&] { ++ran; });
    }
    EXPECT_EQ(ran.load(), 100);
}

TEST(Dispatch, MainThreadIsTheProgramsFirstThread)
{
    EXPECT_TRUE(Dispatch::isMainThread());
    bool onOtherThread = true;
    std::thread([&] { onOtherThread = Dispatch::isMainThread(); }).join();
    EXPECT_FALSE(onOtherThread);
}

TEST(Dispatch, OnceRunsItsWorkOnceAcrossThreads)
{
    Dispatch::OnceToken token;
    std::atomic<int> runs { 0 };
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] { Dispatch::once(token, [&] { ++runs; }); });
    for (auto& thread : threads)
        thread.join();
    Dispatch::once(token, [&] { ++runs; });
    EXPECT_EQ(runs.load(), 1);
}

} // namespace
