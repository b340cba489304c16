#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/base/Dispatch.h"
#include "platform/ui/HeldInput.h"

namespace ui {

// How a screen saves without keeping the window waiting: the save (a store commit, with its
// flushes to disk, and whatever waits for another program's lock) runs on a worker thread, and
// its answer comes back on the window's thread. One save at a time per screen: a second start
// while one is under way is refused. While one is under way the window goes on drawing, and the
// input given meanwhile waits (HeldInput::Busy) for the answer and for the screen it leads to.
// The screen shows that it is saving (its Done disabled, "Saving…") from start() to the answer,
// and keeps what was typed when the answer is a refusal.
//
//     if (!save_.start<base::Status>([draft] { return draft.save(); },
//             [weak](base::Status saved) { if (auto screen = weak.lock()) screen->saveEnded(saved); }))
//         return; // a save is under way already
//     showSaving(true);
//
// Main thread only; `work` runs on a worker and must touch no view (a data::Context is fine:
// it guards itself). `answer` runs on the main thread, once, even when the owner has gone
// meanwhile: it holds the screen weakly.
class BackgroundSave {
public:
    bool isSaving() const { return *saving_; }

    // Runs `work` on a worker, then `answer` with its result on the main thread; false, running
    // nothing, when a save of this owner is still under way.
    template <typename Result> bool start(std::function<Result()> work, std::function<void(Result)> answer)
    {
        if (*saving_)
            return false;
        *saving_ = true;
        auto busy = std::make_shared<HeldInput::Busy>();
        base::Dispatch::globalThenMain([saving = saving_, work = std::move(work), answer = std::move(answer),
                                           busy = std::move(busy)]() mutable -> std::function<void()> {
            auto result = std::make_shared<Result>(work());
            // The hold goes with the answer, so that it ends on the window's thread.
            return [saving, answer = std::move(answer), result, busy = std::move(busy)]() mutable {
                *saving = false;
                if (answer)
                    answer(std::move(*result));
                busy.reset();
            };
        });
        return true;
    }

private:
    // Shared with the answer, which may come after the owner has gone. Main thread only.
    std::shared_ptr<bool> saving_ = std::make_shared<bool>(false);
};

} // namespace ui
