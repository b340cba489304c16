#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/NotificationCenter.h"

namespace {

using base::Notification;
using base::NotificationCenter;

TEST(NotificationCenter, DeliversToObserversOfTheNameInOrderWithObjectAndUserInfo)
{
    NotificationCenter center;
    std::string trace;
    auto first = center.addObserver("AccountsChanged", [&](const Notification& n) {
        trace += "first:" + std::any_cast<std::string>(n.object) + ":" + *n.userInfo.at("account").text() + " ";
    });
    auto second = center.addObserver("AccountsChanged",
        [&](const Notification& n) { trace += "second:" + std::to_string(*n.userInfo.at("count").toInteger()) + " "; });
    auto other = center.addObserver("ThemeChanged", [&](const Notification&) { trace += "theme "; });

    center.post("AccountsChanged", std::string("sender"), { { "account", "Cash" }, { "count", 2 } });
    EXPECT_EQ(trace, "first:sender:Cash second:2 ");

    trace.clear();
    center.post("Unobserved");
    center.post(Notification { "ThemeChanged", {}, {} });
    EXPECT_EQ(trace, "theme ");
}

TEST(NotificationCenter, ObservationRemovesItselfWhenDestroyedOrRemoved)
{
    NotificationCenter center;
    int calls = 0;
    {
        auto observation = center.addObserver("N", [&](const Notification&) { ++calls; });
        center.post("N");
        auto moved = std::move(observation); // moving keeps the observer registered
        EXPECT_FALSE(observation.isActive());
        EXPECT_TRUE(moved.isActive());
        center.post("N");
    }
    center.post("N");
    EXPECT_EQ(calls, 2);

    auto observation = center.addObserver("N", [&](const Notification&) { ++calls; });
    observation.remove();
    observation.remove();
    EXPECT_FALSE(observation.isActive());
    center.post("N");
    EXPECT_EQ(calls, 2);

    // Assigning over an Observation removes the one it held.
    observation = center.addObserver("N", [&](const Notification&) { calls += 10; });
    observation = center.addObserver("N", [&](const Notification&) { calls += 100; });
    center.post("N");
    EXPECT_EQ(calls, 102);
}

TEST(NotificationCenter, ObserversChangingDuringAPostAreHandledSafely)
{
    NotificationCenter center;
    std::string trace;
    std::optional<NotificationCenter::Observation> self, victim, added;

    // The first observer removes itself and a later one, and adds a new one.
    self = center.addObserver("N", [&](const Notification&) {
        trace += "self ";
        self.reset(); // destroys the very handler that is running
        victim.reset();
        added = center.addObserver("N", [&](const Notification&) { trace += "added "; });
    });
    victim = center.addObserver("N", [&](const Notification&) { trace += "victim "; });
    auto last = center.addObserver("N", [&](const Notification&) { trace += "last "; });

    center.post("N");
    EXPECT_EQ(trace, "self last ") << "a removed observer gets nothing more; an added one waits for the next post";
    trace.clear();
    center.post("N");
    EXPECT_EQ(trace, "last added ");
}

TEST(NotificationCenter, ObservationMayOutliveItsCenter)
{
    auto center = std::make_unique<NotificationCenter>();
    auto observation = center->addObserver("N", [](const Notification&) {});
    center.reset();
    EXPECT_FALSE(observation.isActive());
    observation.remove();
}

TEST(NotificationCenter, PostsFromManyThreadsWhileObserversComeAndGo)
{
    NotificationCenter center;
    std::atomic<int> delivered { 0 };
    std::atomic<bool> deliveredOnAnotherThread { false };
    thread_local std::thread::id postingThread;
    auto steady = center.addObserver("N", [&](const Notification&) {
        ++delivered;
        if (std::this_thread::get_id() != postingThread)
            deliveredOnAnotherThread = true;
    });

    constexpr int kPostsPerThread = 1000;
    std::atomic<bool> posting { true };
    std::vector<std::thread> churn;
    for (int t = 0; t < 2; ++t) {
        churn.emplace_back([&] {
            while (posting) {
                auto transient = center.addObserver("N", [](const Notification& n) { (void)n.userInfo.size(); });
            }
        });
    }
    std::vector<std::thread> posters;
    for (int t = 0; t < 2; ++t) {
        posters.emplace_back([&] {
            postingThread = std::this_thread::get_id();
            for (int i = 0; i < kPostsPerThread; ++i)
                center.post("N", i, { { "i", i } });
        });
    }
    for (auto& thread : posters)
        thread.join();
    posting = false;
    for (auto& thread : churn)
        thread.join();

    EXPECT_EQ(delivered.load(), 2 * kPostsPerThread);
    EXPECT_FALSE(deliveredOnAnotherThread.load());
}

TEST(NotificationCenter, DefaultCenterIsShared)
{
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
    int calls = 0;
    auto observation = NotificationCenter::defaultCenter().addObserver("N", [&](const Notification&) { ++calls; });
    NotificationCenter::defaultCenter().post("N");
    EXPECT_EQ(calls, 1);
}

} // namespace
