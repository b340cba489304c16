#pragma once

#include <optional>

// Lets one recurring pass write at a time. Every entry point that books occurrences (the timer's
// pass, the history screen's pass, the single-account pass after a save, the generators and the
// transfer catch-up) enters the gate first; a pass that finds another running returns at once,
// so no occurrence is booked twice. A pass that is already inside the gate may call other entry
// points on the same thread (the full pass runs the per-account pass). Any thread.
//
//     auto pass = RecurringPassGate::tryEnter();
//     if (!pass)
//         return RecurringPassResult::AlreadyRunning;
class RecurringPassGate {
public:
    // Entered, or nothing while a pass of another thread holds the gate.
    [[nodiscard]] static std::optional<RecurringPassGate> tryEnter();
    // Waits until the gate is free (for the purges, which move the booked dates back); a wait is
    // traced as it begins.
    [[nodiscard]] static RecurringPassGate enter();

    RecurringPassGate(RecurringPassGate&& other) noexcept;
    RecurringPassGate& operator=(RecurringPassGate&&) = delete;
    RecurringPassGate(const RecurringPassGate&) = delete;
    ~RecurringPassGate();

    // Whether any thread is inside the gate now (for tests and the log).
    static bool isRunning();

private:
    RecurringPassGate() = default;
    bool owns_ = true;
};

// What a recurring pass did.
enum class RecurringPassResult {
    Done, // everything due was booked and saved
    AlreadyRunning, // another pass held the gate; nothing was done
    SaveFailed, // a save failed: its change was rolled back and the pass stopped there
};
