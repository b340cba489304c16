#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/base/Dispatch.h"
#include "platform/data/Context.h"

namespace data::testing {

// Holds the first commit of the context made off the window's thread, just before it is made,
// until the window's thread has run a piece of work handed to it meanwhile (at most 20 s), as a
// commit waits for a slow disk. Only the first: a screen that follows the store reads it again on
// the window's thread after each save, and that read waits for the context's lock, which a later
// commit holds. A commit made on the window's thread cannot wait for that thread: it is counted,
// and not held. The window's thread is base::Dispatch's main thread, and a test that runs on it
// pumps the run loop (host::Driver) for the held commit to be answered.
//
//     data::testing::HeldCommits commits(context);
//     ... // the user's action, then driver.pumpUntilIdle()
//     EXPECT_EQ(commits.onWindowsThread(), 0);
//     EXPECT_TRUE(commits.answeredWhileHeld());
//
// Hold::None only counts the commits by thread, for a screen whose answers read the store on the
// window's thread as they come, so that whether one comes while a commit is held depends on the
// order in which the workers take the store.
class HeldCommits {
public:
    enum class Hold { FirstCommit, None };

    explicit HeldCommits(std::shared_ptr<data::Context> context, Hold hold = Hold::FirstCommit)
        : context_(std::move(context))
    {
        context_->setBeforeCommitForTesting([counts = counts_, hold] {
            if (base::Dispatch::isMainThread()) {
                ++counts->onWindowsThread;
                return;
            }
            if (++counts->offWindowsThread > 1 || hold == Hold::None)
                return;
            struct Answer {
                std::mutex mutex;
                std::condition_variable given;
                bool answered = false;
            };
            auto answer = std::make_shared<Answer>();
            base::Dispatch::main().async([answer] {
                {
                    std::lock_guard lock(answer->mutex);
                    answer->answered = true;
                }
                answer->given.notify_all();
            });
            std::unique_lock lock(answer->mutex);
            if (answer->given.wait_for(lock, std::chrono::seconds(20), [&] { return answer->answered; }))
                counts->answeredWhileHeld = true;
        });
    }
    ~HeldCommits() { context_->setBeforeCommitForTesting({}); }
    HeldCommits(const HeldCommits&) = delete;
    HeldCommits& operator=(const HeldCommits&) = delete;

    int onWindowsThread() const { return counts_->onWindowsThread; }
    int offWindowsThread() const { return counts_->offWindowsThread; }
    bool answeredWhileHeld() const { return counts_->answeredWhileHeld; }

private:
    struct Counts {
        std::atomic<int> onWindowsThread { 0 }; // commits made on the window's thread
        std::atomic<int> offWindowsThread { 0 }; // commits made on another thread, the first one held
        std::atomic<bool> answeredWhileHeld { false }; // the window's thread answered while it was
    };
    std::shared_ptr<data::Context> context_;
    std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
};

} // namespace data::testing
